// What applying the Options dialog changes: the decisions behind its OK and
// Apply buttons, kept apart from the controls they read.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

namespace lumaret {

struct Settings;
class ShellIntegration;
class MessageBoxPort;

// A shell-integration box is applied only when it differs from the state it
// recorded when it was created (1 registered, 0 not).
enum class ShellBoxChange { none, add, remove };
ShellBoxChange shell_box_change(bool checked, std::intptr_t recorded_state);

// The General page's boxes: the context menu, then the extensions of
// `file_associations` in their order.
inline constexpr int shell_box_count = 4;
struct ShellBox {
    bool checked = false;
    std::intptr_t recorded_state = 0;
};
using ShellBoxes = std::array<ShellBox, shell_box_count>;
using ShellState = std::array<bool, shell_box_count>;

// What the registry holds, as the boxes show it.
ShellState read_shell_state(ShellIntegration& shell);

// Applies each box that differs from its recorded state, in order, and tells
// the shell once when it tried a change; a change that fails stops the rest
// and shows a warning owned by the dialog. Answers what the registry now
// holds, which the boxes show and record from then on: an entry that only an
// administrator may remove stays checked.
ShellState apply_shell_boxes(ShellIntegration& shell, MessageBoxPort& messages, const ShellBoxes& boxes);

// The tab size field's number, read unsigned and taken as signed, in 1..256.
std::int32_t tab_size_from_field(std::uint32_t field);

// What the Font page holds when it is applied.
struct FontPageValues {
    Rgb foreground;
    Rgb background;
    Rgb selected_foreground;
    Rgb selected_background;
    WideString font_bitmap_filename;
    std::uint32_t font_cp = 0;
};

struct FontPageChanges {
    bool font_bitmap = false;  // the font must be loaded again and the lines measured
    bool visible = false;      // the whole view must be repainted
};

// Stores the page's colours, font bitmap name and code page. The code page
// only changes how text is converted, so it alone repaints nothing.
FontPageChanges apply_font_page(Settings& settings, const FontPageValues& page);

}  // namespace lumaret
