// The Options dialog: a tree of three pages (General, Editor, Font), each in a
// tab control of its own and created when first shown, with OK, Cancel and
// Apply. Applying stores what changed and saves the settings file.
#pragma once

#include "dialogs/win32/modal_dialog.h"

namespace lumaret {
class Editor;
}

namespace lumaret::win32 {

class FontAtlas;

namespace options_id {
inline constexpr int apply = 1089;
inline constexpr int tree = 1090;
inline constexpr int general_tab = 1091;
inline constexpr int general_page = 1092;
inline constexpr int editor_tab = 1093;
inline constexpr int editor_page = 1094;
inline constexpr int font_tab = 1095;
inline constexpr int font_page = 1096;
inline constexpr int context_menu = 1097;
inline constexpr int txt_association = 1098;  // .ini and .nfo follow
inline constexpr int all = 1101;
inline constexpr int none = 1102;
inline constexpr int tab_size_label = 1103;
inline constexpr int tab_size = 1104;
inline constexpr int foreground_label = 1105;
inline constexpr int foreground = 1106;  // each colour button follows its label
inline constexpr int background = 1108;
inline constexpr int selected_foreground = 1110;
inline constexpr int selected_background = 1112;
inline constexpr int font_bitmap_label = 1113;
inline constexpr int font_bitmap = 1114;
inline constexpr int browse_font_bitmap = 1115;
inline constexpr int code_page_label = 1116;
inline constexpr int code_page = 1117;
}  // namespace options_id

// Runs the dialog over the host's owner on the editor's settings; the atlas
// is loaded again when a new font bitmap is applied.
void show_options_dialog(const DialogHost& host, Editor& editor, FontAtlas& atlas);

}  // namespace lumaret::win32
