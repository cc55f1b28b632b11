#include "app/shortcuts.h"

#include <array>

namespace lumaret {
namespace {

using namespace modifier;
constexpr std::uint8_t none = 0;
constexpr std::uint8_t edit = 1;
constexpr std::uint8_t global = 0;

constexpr std::uint8_t vk_back = 0x08, vk_tab = 0x09, vk_return = 0x0D, vk_prior = 0x21, vk_next = 0x22, vk_end = 0x23,
                       vk_home = 0x24, vk_left = 0x25, vk_up = 0x26, vk_right = 0x27, vk_down = 0x28, vk_insert = 0x2D,
                       vk_delete = 0x2E, vk_f1 = 0x70, vk_f3 = 0x72, vk_f5 = 0x74;

// One shortcut a row, in the order the key table prints them.
// clang-format off
constexpr std::array<ShortcutEntry, 69> table{{
    {1050, vk_tab, edit, none},
    {1051, vk_tab, edit, shift},
    {1052, vk_left, edit, none},
    {1053, vk_left, edit, shift},
    {1054, vk_left, edit, ctrl},
    {1055, vk_left, edit, ctrl | shift},
    {1056, vk_right, edit, none},
    {1057, vk_right, edit, shift},
    {1058, vk_right, edit, ctrl},
    {1059, vk_right, edit, ctrl | shift},
    {1060, vk_up, edit, none},
    {1061, vk_up, edit, shift},
    {1062, vk_up, edit, ctrl},
    {1063, vk_down, edit, none},
    {1064, vk_down, edit, shift},
    {1065, vk_down, edit, ctrl},
    {1066, vk_prior, edit, none},
    {1067, vk_prior, edit, shift},
    {1068, vk_prior, edit, ctrl},
    {1069, vk_prior, edit, ctrl | shift},
    {1070, vk_next, edit, none},
    {1071, vk_next, edit, shift},
    {1072, vk_next, edit, ctrl},
    {1073, vk_next, edit, ctrl | shift},
    {1074, vk_end, edit, none},
    {1075, vk_end, edit, shift},
    {1076, vk_end, edit, ctrl},
    {1077, vk_end, edit, ctrl | shift},
    {1078, vk_home, edit, none},
    {1079, vk_home, edit, shift},
    {1080, vk_home, edit, ctrl},
    {1081, vk_home, edit, ctrl | shift},
    {1014, 'A', edit, ctrl},
    {1009, 'C', edit, ctrl},
    {1019, 'G', edit, ctrl},
    {1022, 'I', edit, ctrl},
    {1023, 'I', edit, ctrl | shift},
    {1021, 'U', edit, ctrl},
    {1020, 'U', edit, ctrl | shift},
    {1010, 'V', edit, ctrl},
    {1008, 'X', edit, ctrl},
    {1013, 'Y', edit, ctrl},
    {1006, 'Z', edit, ctrl},
    {1007, 'Z', edit, ctrl | shift},
    {1082, vk_back, edit, none},
    {1082, vk_back, edit, shift},
    {1006, vk_back, edit, alt},
    {1083, vk_back, edit, ctrl},
    {1084, vk_return, edit, none},
    {1084, vk_return, edit, shift},
    {1085, vk_return, edit, ctrl},
    {1086, vk_return, edit, ctrl | shift},
    {1012, vk_delete, edit, none},
    {1008, vk_delete, edit, shift},
    {1087, vk_insert, edit, none},
    {1010, vk_insert, edit, shift},
    {1009, vk_insert, edit, ctrl},
    {1011, vk_insert, edit, ctrl | shift},
    {1088, vk_f5, edit, none},
    {1015, 'F', global, ctrl},
    {1016, 'H', global, ctrl},
    {1000, 'N', global, ctrl},
    {1001, 'O', global, ctrl},
    {1030, 'R', global, ctrl | shift},
    {1031, 'P', global, ctrl | shift},
    {1033, vk_f1, global, ctrl},
    {1002, 'S', global, ctrl},
    {1018, vk_f3, global, none},
    {1017, vk_f3, global, shift},
}};
// clang-format on

std::optional<std::uint16_t> scan(std::uint8_t key, std::uint8_t modifiers, std::uint8_t scope) {
    for (const ShortcutEntry& row : table) {
        if (row.edit_only == scope && row.key == key && row.modifiers == modifiers) return row.command;
    }
    return std::nullopt;
}

}  // namespace

std::span<const ShortcutEntry> shortcut_table() { return table; }

std::optional<std::uint16_t> find_shortcut(std::uint8_t key, std::uint8_t modifiers, bool edit_has_focus) {
    if (edit_has_focus) {
        if (const auto command = scan(key, modifiers, edit)) return command;
    }
    return scan(key, modifiers, global);
}

}  // namespace lumaret
