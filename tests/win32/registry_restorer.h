// Keeps keys of the user's and the machine's classes as a test found them:
// each named key is copied whole (values and subkeys) at the start and put
// back exactly, or removed when it did not exist, at the end.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace lumaret::win32::testing {

// HKEY_CURRENT_USER\Software\Classes or HKEY_LOCAL_MACHINE\Software\Classes.
enum class Classes { user, machine };

struct RegistryValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKeyCopy {
    std::vector<RegistryValue> values;
    std::vector<std::pair<std::wstring, RegistryKeyCopy>> subkeys;
    bool operator==(const RegistryKeyCopy&) const = default;
};

class RegistryRestorer {
public:
    explicit RegistryRestorer(std::vector<std::wstring> paths);
    ~RegistryRestorer();
    RegistryRestorer(const RegistryRestorer&) = delete;
    RegistryRestorer& operator=(const RegistryRestorer&) = delete;

private:
    struct Saved {
        Classes root;
        std::wstring path;
        std::optional<RegistryKeyCopy> copy;
    };
    std::vector<Saved> saved_;
};

// Reading and writing the classes the way the tests check them.
bool key_exists(Classes root, const std::wstring& path);
// The value's type and data as stored; nullopt when the key or value is absent.
std::optional<RegistryValue> read_value(Classes root, const std::wstring& path, const wchar_t* name);
// A plain string value, or nullopt when absent or of another type.
std::optional<std::wstring> read_string_value(Classes root, const std::wstring& path, const wchar_t* name = nullptr);
void write_value(Classes root, const std::wstring& path, const wchar_t* name, DWORD type, const std::wstring& text);
void delete_key(Classes root, const std::wstring& path);
int value_count(Classes root, const std::wstring& path);
// The key whole, values and subkeys; nullopt when it is absent.
std::optional<RegistryKeyCopy> copy_classes_key(Classes root, const std::wstring& path);

}  // namespace lumaret::win32::testing
