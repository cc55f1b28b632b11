#include "app/shortcuts.h"

#include <algorithm>
#include <array>

namespace lumaret {
namespace {

constexpr std::size_t most_shortcuts = 2 * 128;

// The keys of the command table, each at the row it names. The rows have
// kept one order since the first version, whatever order the commands are
// listed in.
struct Shortcuts {
    std::array<ShortcutEntry, most_shortcuts> rows{};
    std::size_t count = 0;
};

const Shortcuts& shortcuts() {
    static const Shortcuts table = [] {
        Shortcuts built;
        for (const CommandRow& row : command_rows()) {
            for (const Key& key : row.keys) {
                if (key.code == 0 || key.row >= built.rows.size()) continue;
                built.rows[key.row] = {row.command, key.code,
                                       static_cast<std::uint8_t>(row.scope == KeyScope::edit ? 1 : 0), key.modifiers};
                built.count = std::max<std::size_t>(built.count, key.row + 1u);
            }
        }
        return built;
    }();
    return table;
}

std::optional<std::uint16_t> scan(std::uint8_t key, std::uint8_t modifiers, std::uint8_t edit_only) {
    for (const ShortcutEntry& row : shortcut_table()) {
        if (row.edit_only == edit_only && row.key == key && row.modifiers == modifiers) return row.command;
    }
    return std::nullopt;
}

}  // namespace

std::span<const ShortcutEntry> shortcut_table() {
    const Shortcuts& table = shortcuts();
    return std::span<const ShortcutEntry>(table.rows.data(), table.count);
}

std::optional<std::uint16_t> find_shortcut(std::uint8_t key, std::uint8_t modifiers, bool edit_has_focus) {
    if (edit_has_focus) {
        if (const auto command = scan(key, modifiers, 1)) return command;
    }
    return scan(key, modifiers, 0);
}

}  // namespace lumaret
