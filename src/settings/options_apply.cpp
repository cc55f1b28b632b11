/*
 * Carries the choices made in an options dialog over to the shell and the settings. The shell
 * boxes are compared with their recorded states, only the differences are acted on, and the shell
 * is then read afresh for the result. The font page is stored field by field, with a note of what
 * changed, and a tab size is brought into its range.
 */
#include "settings/options_apply.h"

#include <iterator>
#include <string>

#include "platform/message_box.h"
#include "settings/settings.h"
#include "settings/shell_entries.h"
#include "settings/shell_integration.h"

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
    // Also the answer for a recorded state other than 0 and 1, checked or not, so such an entry is
    // left as it is.
    return ShellBoxChange::none;
}

ShellState read_shell_state(ShellIntegration& shell) {
    ShellState state{shell.is_context_menu_registered()};
    for (int i = 1; i < shell_box_count; ++i) {
        // Box 0 is the context menu, so box i belongs to association i - 1; apply_shell_boxes
        // counts the same way.
        state[i] = shell.is_extension_associated(file_associations[i - 1].extension);
    }
    return state;
}

ShellState apply_shell_boxes(ShellIntegration& shell, MessageBoxPort& messages, const ShellBoxes& boxes) {
    static_assert(std::ssize(file_associations) + 1 == shell_box_count);
    ErrorCode error = error_code::success;
    bool changed = false;
    // The first error ends the loop: boxes before it stay changed and those after it are not
    // tried.
    for (int i = 0; i < shell_box_count && !error; ++i) {
        const ShellBoxChange change = shell_box_change(boxes[i].checked, boxes[i].recorded_state);
        if (change == ShellBoxChange::none) continue;
        changed = true;
        const bool add = change == ShellBoxChange::add;
        if (i == 0) {
            error = add ? shell.register_context_menu() : shell.unregister_context_menu();
        } else {
            const FileAssociation& association = file_associations[i - 1];
            error = add ? shell.associate_extension(association.extension, association.description)
                        : shell.unassociate_extension(association.extension);
        }
    }
    // Sent after an error too, as boxes ahead of the failed one may have been changed.
    if (changed) shell.notify_associations_changed();
    if (error) {
        const std::string text = "The shell integration could not be changed (error " + std::to_string(error) + ").";
        messages.show_message(WideString(text.begin(), text.end()), u"Lumaret", MessageButtons::ok,
                              MessageIcon::warning, MessageOwner::dialog);
    }
    // Read back and not taken from the boxes, so that the result is right even when only some
    // changes were made.
    return read_shell_state(shell);
}

std::int32_t tab_size_from_field(std::uint32_t field) {
    // A field above INT32_MAX turns negative here, so 0xFFFFFFFF becomes -1 and ends at the
    // minimum, not the maximum.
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
    // Stored without a mark in `changes`, so a caller cannot tell from the result that the code
    // page differs.
    settings.font_cp = static_cast<std::int32_t>(page.font_cp);
    return changes;
}

}  // namespace lumaret
