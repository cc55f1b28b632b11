// The part of the registry where the shell looks up file types and verbs:
// the user's classes, the machine's, and the merged view of both that the
// shell reads, in which a key of the user's hides the machine's key.
#pragma once

#include <optional>

#include "platform/types.h"

namespace lumaret {

enum class ClassesRoot { merged, user, machine };

// Key paths are relative to the root; an empty value name is the key's
// default value.
class ClassesRegistry {
public:
    virtual ~ClassesRegistry() = default;

    // A plain or expandable string of at most 260 characters; nullopt when the
    // key or value is absent, of another type or longer.
    virtual std::optional<WideString> read_string(ClassesRoot root, const WideString& key, const WideString& name) = 0;
    // Creates the key when it is missing and stores a plain string.
    virtual ErrorCode write_string(ClassesRoot root, const WideString& key, const WideString& name,
                                   const WideString& text) = 0;
    // Success too when the key or the value is absent already.
    virtual ErrorCode delete_value(ClassesRoot root, const WideString& key, const WideString& name) = 0;
    // Deletes the key with all its subkeys; success too when it is absent.
    virtual ErrorCode delete_tree(ClassesRoot root, const WideString& key) = 0;
    virtual bool key_exists(ClassesRoot root, const WideString& key) = 0;
    // Of any type or length.
    virtual bool value_exists(ClassesRoot root, const WideString& key, const WideString& name) = 0;
    // Deletes the key when it holds neither values nor subkeys; success too
    // when it is absent or holds something.
    virtual ErrorCode delete_key_if_empty(ClassesRoot root, const WideString& key) = 0;
    // Tells the shell that file associations changed, so that it drops what it cached.
    virtual void notify_associations_changed() = 0;
};

}  // namespace lumaret
