#include "settings/options_apply.h"

#include "settings/settings.h"

namespace lumaret {
namespace {

// Stores a colour the chooser gave; any component that differs, including a
// stored one outside 0..255, counts as a change.
bool store_colour(SettingsColour& stored, Rgb chosen) {
    const SettingsColour colour(chosen);
    if (colour == stored) return false;
    stored = colour;
    return true;
}

}  // namespace

ShellBoxChange shell_box_change(bool checked, std::intptr_t recorded_state) {
    if (checked && recorded_state == 0) return ShellBoxChange::add;
    if (!checked && recorded_state == 1) return ShellBoxChange::remove;
    return ShellBoxChange::none;
}

std::int32_t tab_size_from_field(std::uint32_t field) {
    const auto value = static_cast<std::int32_t>(field);
    if (value < min_tab_size) return min_tab_size;
    if (value > max_tab_size) return max_tab_size;
    return value;
}

FontPageChanges apply_font_page(Settings& settings, const FontPageValues& page) {
    FontPageChanges changes;
    // Not ||: every colour is stored, not only those up to the first change.
    changes.visible |= store_colour(settings.foreground, page.foreground);
    changes.visible |= store_colour(settings.background, page.background);
    changes.visible |= store_colour(settings.selected_foreground, page.selected_foreground);
    changes.visible |= store_colour(settings.selected_background, page.selected_background);
    if (page.font_bitmap_filename != settings.font_bitmap_filename) {
        settings.font_bitmap_filename = page.font_bitmap_filename;
        changes.font_bitmap = true;
        changes.visible = true;
    }
    settings.font_cp = static_cast<std::int32_t>(page.font_cp);
    return changes;
}

}  // namespace lumaret
