// Every keyboard shortcut, the plain editing keys included, as the command
// table gives them: the message loop consults them before a key is translated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/command_table.h"

namespace lumaret {

struct ShortcutEntry {
    std::uint16_t command;   // CommandId sent to the main window
    std::uint8_t key;        // Windows virtual-key code
    std::uint8_t edit_only;  // 1: only while the edit window has the focus
    std::uint8_t modifiers;  // must match exactly
};

std::span<const ShortcutEntry> shortcut_table();

// The command of a key press with exactly these modifiers: the edit-window
// rows first when the edit window has the focus, then the global rows.
std::optional<std::uint16_t> find_shortcut(std::uint8_t key, std::uint8_t modifiers, bool edit_has_focus);

}  // namespace lumaret
