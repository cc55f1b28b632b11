// Edit UTF-8, Edit Hex and Edit UTF-16: the selection shown in another form,
// edited there and put back as bytes through the executor.
#pragma once

#include "dialogs/win32/modal_dialog.h"

namespace lumaret {
class Editor;
}

namespace lumaret::win32 {

void show_hex_dialog(const DialogHost& host, Editor& editor);
void show_utf8_dialog(const DialogHost& host, Editor& editor);
void show_utf16_dialog(const DialogHost& host, Editor& editor);

}  // namespace lumaret::win32
