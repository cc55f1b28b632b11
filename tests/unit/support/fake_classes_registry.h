// The classes registry in memory: string values only, a merged view in which
// a key of the user's hides the machine's, and writes and deletes that can be
// made to fail.
#pragma once

#include <map>
#include <optional>

#include "platform/classes_registry.h"

namespace lumaret::testing {

class FakeClassesRegistry : public ClassesRegistry {
public:
    using Values = std::map<WideString, WideString>;  // name ("" = default) -> string
    using Keys = std::map<WideString, Values>;        // path -> its values

    std::optional<WideString> read_string(ClassesRoot root, const WideString& key, const WideString& name) override;
    ErrorCode write_string(ClassesRoot root, const WideString& key, const WideString& name,
                           const WideString& text) override;
    ErrorCode delete_value(ClassesRoot root, const WideString& key, const WideString& name) override;
    ErrorCode delete_tree(ClassesRoot root, const WideString& key) override;
    bool key_exists(ClassesRoot root, const WideString& key) override;
    bool value_exists(ClassesRoot root, const WideString& key, const WideString& name) override;
    ErrorCode delete_key_if_empty(ClassesRoot root, const WideString& key) override;
    void notify_associations_changed() override { ++notifications; }

    Keys& keys(ClassesRoot root) { return root == ClassesRoot::machine ? machine : user; }

    Keys user;
    Keys machine;
    int changes = 0;  // writes and deletes tried so far, failed ones included
    int fail_at = 0;  // the change with this number (1 = the first) fails
    ErrorCode failure = error_code::access_denied;
    bool machine_locked = false;  // every change under the machine's root is denied
    int notifications = 0;
    std::optional<ClassesRoot> failed_root;  // the root of the change that failed

private:
    ErrorCode refusal(ClassesRoot root);
    ClassesRoot seen_from(ClassesRoot root, const WideString& key) const;
};

}  // namespace lumaret::testing
