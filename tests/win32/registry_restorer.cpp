/*
 * Copies keys below Software\Classes into memory and writes them back later, so that tests can
 * change the real registry. The constructor takes a snapshot of the given paths under both roots,
 * with nullopt for a key that cannot be opened; the destructor deletes what stands there and
 * rebuilds it from the snapshot. Copying and writing walk the subkeys by recursion. A restorer
 * must be made before the first change and outlive the last one, as the state at its construction
 * is what comes back. The free functions reach the same keys through the same root and path
 * mapping.
 */
#include "registry_restorer.h"

namespace lumaret::win32::testing {
namespace {

// A key that exists but holds nothing gives an empty copy, not nullopt; the destructor needs the
// difference to know whether to create the key again.
std::optional<RegistryKeyCopy> copy_key(HKEY parent, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    RegistryKeyCopy copy;
    for (DWORD i = 0;; ++i) {
        // Room for the longest value name the registry allows, 16383 characters, and its
        // terminating null.
        wchar_t name[16384];
        DWORD name_length = 16384;
        DWORD type = 0;
        DWORD size = 0;
        // With no data buffer this call reports the name, the type and the size of the data; the
        // second call below fetches the data itself.
        if (RegEnumValueW(key, i, name, &name_length, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        RegistryValue value{name, type, std::vector<BYTE>(size)};
        // The first call replaced the capacity with the length of the name without its null:
        // "Content Type" leaves 12, too small for the 13 characters the second call stores. So the
        // capacity is set again.
        name_length = 16384;
        RegEnumValueW(key, i, name, &name_length, nullptr, &type, value.data.data(), &size);
        copy.values.push_back(std::move(value));
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD name_length = 256;
        if (RegEnumKeyExW(key, i, name, &name_length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        // The open key is the parent here, so `name` is relative to it, and it must stay open
        // until the loop is done.
        if (auto sub = copy_key(key, name)) copy.subkeys.emplace_back(name, std::move(*sub));
    }
    RegCloseKey(key);
    return copy;
}

// Adds and overwrites but removes nothing, so an exact restore needs the key deleted beforehand.
// Missing keys along the path are created.
void write_key(HKEY parent, const std::wstring& path, const RegistryKeyCopy& copy) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    for (const RegistryValue& value : copy.values) {
        // The default value was enumerated with an empty name and goes back through a null one.
        RegSetValueExW(key, value.name.empty() ? nullptr : value.name.c_str(), 0, value.type, value.data.data(),
                       static_cast<DWORD>(value.data.size()));
    }
    for (const auto& [name, sub] : copy.subkeys) write_key(key, name, sub);
    RegCloseKey(key);
}

HKEY hive(Classes root) { return root == Classes::machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

std::wstring full_path(const std::wstring& path) { return L"Software\\Classes\\" + path; }

}  // namespace

RegistryRestorer::RegistryRestorer(std::vector<std::wstring> paths) {
    for (const Classes root : {Classes::user, Classes::machine}) {
        for (const std::wstring& path : paths) saved_.push_back({root, path, copy_key(hive(root), full_path(path))});
    }
}

RegistryRestorer::~RegistryRestorer() {
    for (const Saved& saved : saved_) {
        // Deleted first, or values and subkeys that the test added would stay beside the restored
        // ones. Without a copy the key stays deleted, as it was at the start.
        delete_key(saved.root, saved.path);
        if (saved.copy) write_key(hive(saved.root), full_path(saved.path), *saved.copy);
    }
}

bool key_exists(Classes root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive(root), full_path(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<RegistryValue> read_value(Classes root, const std::wstring& path, const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive(root), full_path(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    RegistryValue value{name != nullptr ? name : L"", REG_NONE, {}};
    DWORD size = 0;
    // Asks for type and size first, then reads into a buffer of that size. A null name means the
    // default value, which is returned with an empty name.
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        value.data.resize(size);
        status = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return value;
}

std::optional<std::wstring> read_string_value(Classes root, const std::wstring& path, const wchar_t* name) {
    const auto value = read_value(root, path, name);
    if (!value || value->type != REG_SZ) return std::nullopt;
    std::wstring text(reinterpret_cast<const wchar_t*>(value->data.data()), value->data.size() / sizeof(wchar_t));
    // The stored size counts the terminating null: L"ab" takes 6 bytes, read as 3 characters and
    // cut to 2. A string stored without its null keeps all its characters.
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}

void write_value(Classes root, const std::wstring& path, const wchar_t* name, DWORD type, const std::wstring& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive(root), full_path(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    // The terminating null is written along for whichever type is given, so L"ab" becomes 6 bytes
    // even as REG_BINARY.
    RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void delete_key(Classes root, const std::wstring& path) { RegDeleteTreeW(hive(root), full_path(path).c_str()); }

// An absent key counts 0, like a key without values; a default value that is set counts as one.
int value_count(Classes root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive(root), full_path(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    DWORD count = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
    return static_cast<int>(count);
}

std::optional<RegistryKeyCopy> copy_classes_key(Classes root, const std::wstring& path) {
    return copy_key(hive(root), full_path(path));
}

}  // namespace lumaret::win32::testing
