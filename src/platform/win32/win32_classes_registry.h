// The classes registry of the user (HKEY_CURRENT_USER\Software\Classes) and
// of the machine (HKEY_LOCAL_MACHINE\Software\Classes), and their merged view.
#pragma once

#include "platform/classes_registry.h"

namespace lumaret::win32 {

class Win32ClassesRegistry : public ClassesRegistry {
public:
    // The merged view is read as Windows builds HKEY_CLASSES_ROOT: a key that
    // the user has hides the machine's key of the same path. Building it here
    // gives the same answer on systems whose HKEY_CLASSES_ROOT shows only the
    // machine's keys.
    std::optional<WideString> read_string(ClassesRoot root, const WideString& key, const WideString& name) override;
    ErrorCode write_string(ClassesRoot root, const WideString& key, const WideString& name,
                           const WideString& text) override;
    ErrorCode delete_value(ClassesRoot root, const WideString& key, const WideString& name) override;
    ErrorCode delete_tree(ClassesRoot root, const WideString& key) override;
    bool key_exists(ClassesRoot root, const WideString& key) override;
    bool value_exists(ClassesRoot root, const WideString& key, const WideString& name) override;
    ErrorCode delete_key_if_empty(ClassesRoot root, const WideString& key) override;
    void notify_associations_changed() override;
};

}  // namespace lumaret::win32
