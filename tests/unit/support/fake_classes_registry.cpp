/*
 * Keeps the user's and the machine's classes as maps from a full key path to its named values.
 * Writes and deletes first pass through `refusal`, which counts the attempt and may fail it before
 * anything changes; reads are not counted. A merged read takes the whole key from the user's
 * classes if it exists there, even when the wanted value is only in the machine's.
 */
#include "support/fake_classes_registry.h"

#include <algorithm>

namespace lumaret::testing {
namespace {

// The prefix must end at a backslash, so `.txt\OpenWithProgids` lies within `.txt` but `.txtx`
// does not.
bool within(const WideString& path, const WideString& key) {
    return path == key || (path.size() > key.size() && path.starts_with(key) && path[key.size()] == u'\\');
}

}  // namespace

ErrorCode FakeClassesRegistry::refusal(ClassesRoot root) {
    ++changes;
    if (changes == fail_at) {
        failed_root = root;
        return failure;
    }
    // Leaves `failed_root` unset, so tests can tell a locked machine from an injected failure.
    if (root == ClassesRoot::machine && machine_locked) return error_code::access_denied;
    return error_code::success;
}

ClassesRoot FakeClassesRegistry::seen_from(ClassesRoot root, const WideString& key) const {
    if (root != ClassesRoot::merged) return root;
    return user.contains(key) ? ClassesRoot::user : ClassesRoot::machine;
}

std::optional<WideString> FakeClassesRegistry::read_string(ClassesRoot root, const WideString& key,
                                                           const WideString& name) {
    const Keys& in = keys(seen_from(root, key));
    const auto found = in.find(key);
    if (found == in.end()) return std::nullopt;
    const auto value = found->second.find(name);
    if (value == found->second.end()) return std::nullopt;
    return value->second;
}

ErrorCode FakeClassesRegistry::write_string(ClassesRoot root, const WideString& key, const WideString& name,
                                            const WideString& text) {
    if (const ErrorCode error = refusal(root)) return error;
    Keys& in = keys(root);
    // Creates each missing parent as a key without values: for `a\b\c` these are `a` and `a\b`.
    // Existing ones keep their values.
    for (std::size_t end = key.find(u'\\'); end != WideString::npos; end = key.find(u'\\', end + 1)) {
        in[key.substr(0, end)];
    }
    in[key][name] = text;
    return error_code::success;
}

ErrorCode FakeClassesRegistry::delete_value(ClassesRoot root, const WideString& key, const WideString& name) {
    if (const ErrorCode error = refusal(root)) return error;
    // A key or value that is not there counts as deleted.
    if (const auto found = keys(root).find(key); found != keys(root).end()) found->second.erase(name);
    return error_code::success;
}

ErrorCode FakeClassesRegistry::delete_tree(ClassesRoot root, const WideString& key) {
    if (const ErrorCode error = refusal(root)) return error;
    std::erase_if(keys(root), [&](const auto& entry) { return within(entry.first, key); });
    return error_code::success;
}

bool FakeClassesRegistry::key_exists(ClassesRoot root, const WideString& key) {
    return keys(seen_from(root, key)).contains(key);
}

bool FakeClassesRegistry::value_exists(ClassesRoot root, const WideString& key, const WideString& name) {
    return read_string(root, key, name).has_value();
}

ErrorCode FakeClassesRegistry::delete_key_if_empty(ClassesRoot root, const WideString& key) {
    if (const ErrorCode error = refusal(root)) return error;
    Keys& in = keys(root);
    const auto found = in.find(key);
    // A key that is missing, or still has values or subkeys, is left as it is and also gives
    // success.
    if (found == in.end() || !found->second.empty()) return error_code::success;
    const bool has_subkeys = std::any_of(
        in.begin(), in.end(), [&](const auto& entry) { return entry.first != key && within(entry.first, key); });
    if (!has_subkeys) in.erase(found);
    return error_code::success;
}

}  // namespace lumaret::testing
