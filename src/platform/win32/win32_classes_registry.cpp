/*
 * Reads, writes and deletes string values and keys below Software\Classes, in the machine's hive
 * or the user's. Reads go through one helper that opens the key, and for the merged root tries the
 * user's hive before the machine's. Writes and deletions open their own key or name it by path,
 * and report a system error code in which something already absent counts as success. Each opened
 * handle belongs to a RegistryKey, so every return closes it. None of the changes tells the shell,
 * so a caller notifies it separately once its changes are made.
 */
#include "platform/win32/win32_classes_registry.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace lumaret::win32 {
namespace {

// The merged root falls to the user's hive here, so a write or deletion through it lands there.
// Reads settle the merged root before they ask.
HKEY hive_of(ClassesRoot root) { return root == ClassesRoot::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

WideString path_of(const WideString& key) { return u"Software\\Classes\\" + key; }

// The empty name stands for the default value, which the calls take as null.
const wchar_t* value_name(const WideString& name) { return name.empty() ? nullptr : wide_ptr(name); }

// Makes deletions repeatable: 2 (file not found) becomes 0, while 5 (access denied) stays 5.
ErrorCode absent_is_success(LSTATUS status) {
    return status == ERROR_FILE_NOT_FOUND ? error_code::success : static_cast<ErrorCode>(status);
}

// An empty owner stands for every failure, so a key that may not be read looks the same as a
// missing one.
RegistryKey open_for_reading(ClassesRoot root, const WideString& key) {
    HKEY handle = nullptr;
    if (root == ClassesRoot::merged) {
        // The choice is made by key, not by value: once the user's key opens, a value it lacks is
        // not looked for in the machine's.
        if (RegistryKey user = open_for_reading(ClassesRoot::user, key)) return user;
        return open_for_reading(ClassesRoot::machine, key);
    }
    if (RegOpenKeyExW(hive_of(root), wide_ptr(path_of(key)), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
        return RegistryKey();
    }
    return RegistryKey(handle);
}

}  // namespace

std::optional<WideString> Win32ClassesRegistry::read_string(ClassesRoot root, const WideString& key,
                                                            const WideString& name) {
    RegistryKey handle = open_for_reading(root, key);
    if (!handle) return std::nullopt;
    // The first call tells the size; a value that grows between the calls
    // answers ERROR_MORE_DATA with its new size. A handler of any length is
    // read whole, so that it comes back whole when the association goes.
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(handle.get(), value_name(name), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    // Bounded, so that a value that keeps growing cannot hold the caller here.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
        // One more unit for a terminator the stored value may lack.
        std::vector<wchar_t> value(size / sizeof(wchar_t) + 1, L'\0');
        // Set afresh on each attempt, as the call overwrites it with the bytes it delivered.
        DWORD got = size;
        const LSTATUS status = RegQueryValueExW(handle.get(), value_name(name), nullptr, &type,
                                                reinterpret_cast<BYTE*>(value.data()), &got);
        if (status == ERROR_MORE_DATA) {
            size = got;
            continue;
        }
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
        // In range because got is at most size: "ab" stored without a terminator is 4 bytes,
        // giving 3 units and index 2.
        value[got / sizeof(wchar_t)] = L'\0';
        return from_wide(value.data());
    }
    return std::nullopt;
}

ErrorCode Win32ClassesRegistry::write_string(ClassesRoot root, const WideString& key, const WideString& name,
                                             const WideString& text) {
    HKEY handle = nullptr;
    const LSTATUS created =
        RegCreateKeyExW(hive_of(root), wide_ptr(path_of(key)), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr);
    if (created != ERROR_SUCCESS) return static_cast<ErrorCode>(created);
    RegistryKey owner(handle);
    // The size is in bytes and counts the terminator: "ab" gives (2 + 1) * 2 = 6.
    return static_cast<ErrorCode>(RegSetValueExW(handle, value_name(name), 0, REG_SZ,
                                                 reinterpret_cast<const BYTE*>(text.c_str()),
                                                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))));
}

ErrorCode Win32ClassesRegistry::delete_value(ClassesRoot root, const WideString& key, const WideString& name) {
    HKEY handle = nullptr;
    // Opens rather than creates, so deleting from a missing key leaves no new key behind.
    const LSTATUS opened = RegOpenKeyExW(hive_of(root), wide_ptr(path_of(key)), 0, KEY_SET_VALUE, &handle);
    if (opened != ERROR_SUCCESS) return absent_is_success(opened);
    RegistryKey owner(handle);
    return absent_is_success(RegDeleteValueW(handle, value_name(name)));
}

ErrorCode Win32ClassesRegistry::delete_tree(ClassesRoot root, const WideString& key) {
    return absent_is_success(RegDeleteTreeW(hive_of(root), wide_ptr(path_of(key))));
}

bool Win32ClassesRegistry::key_exists(ClassesRoot root, const WideString& key) {
    return static_cast<bool>(open_for_reading(root, key));
}

bool Win32ClassesRegistry::value_exists(ClassesRoot root, const WideString& key, const WideString& name) {
    RegistryKey handle = open_for_reading(root, key);
    // Asks for neither type nor data, so a value of a type that read_string refuses still counts.
    return handle &&
           RegQueryValueExW(handle.get(), value_name(name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// RegDeleteKeyW takes a key's values with it, so they are counted first.
ErrorCode Win32ClassesRegistry::delete_key_if_empty(ClassesRoot root, const WideString& key) {
    {
        // The inner block closes this handle before the deletion, since Windows removes a deleted
        // key only when its last handle is closed.
        RegistryKey handle = open_for_reading(root, key);
        if (!handle) return error_code::success;
        DWORD subkeys = 0;
        DWORD values = 0;
        const LSTATUS queried = RegQueryInfoKeyW(handle.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                                 &values, nullptr, nullptr, nullptr, nullptr);
        if (queried != ERROR_SUCCESS) return static_cast<ErrorCode>(queried);
        if (subkeys != 0 || values != 0) return error_code::success;
    }
    // RegDeleteKeyW refuses a key with subkeys, so one added since the count makes this fail
    // instead of being lost.
    return absent_is_success(RegDeleteKeyW(hive_of(root), wide_ptr(path_of(key))));
}

void Win32ClassesRegistry::notify_associations_changed() {
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace lumaret::win32
