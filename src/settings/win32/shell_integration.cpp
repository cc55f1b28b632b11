/*
 * Registers the program with the shell by direct Win32 registry calls under HKEY_CLASSES_ROOT.
 * Small helpers open or create a key and read or write one string, and the public functions
 * combine them. Nothing is cached: the executable's path is looked up again whenever a command or
 * icon text is needed. The changes answer nothing, so the two checks are how a caller learns what
 * the registry holds.
 */
#include "settings/win32/shell_integration.h"

#include <optional>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"
#include "settings/shell_entries.h"

namespace lumaret::win32 {
namespace {

// The buffer starts empty, so a failed call gives an empty path. The last cell is set by hand
// because some Windows versions leave a truncated path without a terminator.
WideString executable_path() {
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    path[MAX_PATH - 1] = L'\0';
    return from_wide(path);
}

// Opens the key when it exists already, and creates missing parent keys on the way. A failure
// gives an empty RegistryKey, which callers test before use.
RegistryKey create_key(const WideString& path, REGSAM access) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, wide_ptr(path), 0, nullptr, 0, access, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return RegistryKey();
    }
    return RegistryKey(key);
}

RegistryKey open_for_reading(const WideString& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, wide_ptr(path), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return RegistryKey();
    }
    return RegistryKey(key);
}

// A plain or expandable string of at most 260 characters; anything else,
// a longer value included, counts as absent.
std::optional<WideString> read_string(HKEY key, const wchar_t* name) {
    wchar_t value[MAX_PATH + 1] = L"";  // one more for a terminator the stored value may lack
    DWORD type = 0;
    DWORD size = MAX_PATH * sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // The size comes back in bytes. A full value of 520 bytes gives index 260, the extra last cell
    // of the array.
    value[size / sizeof(wchar_t)] = L'\0';
    return from_wide(value);
}

// The registry wants the size in bytes with the terminator counted, so "abc" is stored as 8 bytes.
void write_string(HKEY key, const wchar_t* name, const WideString& text) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

// Creates the key and sets its default value.
void write_default_value(const WideString& path, const WideString& text, REGSAM access = KEY_SET_VALUE) {
    if (RegistryKey key = create_key(path, access)) write_string(key.get(), nullptr, text);
}

// A missing key or value never matches, not even an empty expected text, because an empty optional
// differs from any string.
bool default_value_is(const WideString& path, const WideString& expected) {
    RegistryKey key = open_for_reading(path);
    return key && read_string(key.get(), nullptr) == expected;
}

void delete_tree(const WideString& path) { RegDeleteTreeW(HKEY_CLASSES_ROOT, wide_ptr(path)); }

}  // namespace

bool is_context_menu_registered() {
    return default_value_is(context_menu_command_key, open_command(executable_path()));
}

void register_context_menu() {
    delete_tree(context_menu_key);
    write_default_value(context_menu_command_key, open_command(executable_path()));
}

void unregister_context_menu() { delete_tree(context_menu_key); }

bool is_extension_associated(const wchar_t* extension) {
    const WideString name = from_wide(extension);
    const bool named = default_value_is(name, prog_id(name));
    const bool opens = default_value_is(prog_id_command_key(name), open_command(executable_path()));
    return named && opens;
}

void associate_extension(const wchar_t* extension, const wchar_t* description) {
    // This has to come first: it puts the earlier handler back as the default value, which is then
    // what gets saved below. Associating twice over "txtfile" therefore saves "txtfile" again and
    // not this program's own ProgID.
    unassociate_extension(extension);
    const WideString name = from_wide(extension);
    const WideString exe = executable_path();
    write_default_value(prog_id_icon_key(name), default_icon(exe), KEY_QUERY_VALUE | KEY_SET_VALUE);
    write_default_value(prog_id(name), from_wide(description));
    write_default_value(prog_id_command_key(name), open_command(exe));
    RegistryKey key = create_key(name, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (!key) return;
    // A backup that is still there is kept. With no handler to save, an empty text is stored, so
    // undoing later clears the default value.
    if (!read_string(key.get(), wide_ptr(backup_value_name))) {
        write_string(key.get(), wide_ptr(backup_value_name), read_string(key.get(), nullptr).value_or(u""));
    }
    write_string(key.get(), nullptr, prog_id(name));
}

void unassociate_extension(const wchar_t* extension) {
    const WideString name = from_wide(extension);
    if (RegistryKey key = create_key(name, KEY_QUERY_VALUE | KEY_SET_VALUE)) {
        if (const auto backup = read_string(key.get(), wide_ptr(backup_value_name))) {
            write_string(key.get(), nullptr, *backup);
            RegDeleteValueW(key.get(), wide_ptr(backup_value_name));
        }
    }
    delete_tree(prog_id(name));
}

}  // namespace lumaret::win32
