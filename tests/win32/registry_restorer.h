// Keeps keys under HKEY_CLASSES_ROOT as a test found them: each named key is
// copied whole (values and subkeys) at the start and put back exactly, or
// removed when it did not exist, at the end.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace lumaret::win32::testing {

struct RegistryValue {
    std::wstring name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

struct RegistryKeyCopy {
    std::vector<RegistryValue> values;
    std::vector<std::pair<std::wstring, RegistryKeyCopy>> subkeys;
};

class RegistryRestorer {
public:
    explicit RegistryRestorer(std::vector<std::wstring> paths);
    ~RegistryRestorer();
    RegistryRestorer(const RegistryRestorer&) = delete;
    RegistryRestorer& operator=(const RegistryRestorer&) = delete;

private:
    std::vector<std::pair<std::wstring, std::optional<RegistryKeyCopy>>> saved_;
};

// Reading and writing HKEY_CLASSES_ROOT the way the tests check it.
bool key_exists(const std::wstring& path);
// The value's type and data as stored; nullopt when the key or value is absent.
std::optional<RegistryValue> read_value(const std::wstring& path, const wchar_t* name);
// A plain string value, or nullopt when absent or of another type.
std::optional<std::wstring> read_string_value(const std::wstring& path, const wchar_t* name = nullptr);
void write_value(const std::wstring& path, const wchar_t* name, DWORD type, const std::wstring& text);
void delete_key(const std::wstring& path);
int value_count(const std::wstring& path);

}  // namespace lumaret::win32::testing
