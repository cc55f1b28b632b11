// The edit window's input messages: typed characters, the mouse buttons and
// wheels, the drag-selection loop and the context menu. Each handler turns
// one message into calls of the core's view/mouse, or of the callback that
// types a character.
#pragma once

#include <windows.h>

#include "view/win32/edit_window.h"

namespace lumaret::win32 {

// False when the character is left to the default procedure.
bool on_char(EditView& view, WPARAM wparam);

void on_left_button_down(HWND window, EditView& view, WPARAM wparam, LPARAM lparam);
void on_left_double_click(HWND window, EditView& view, LPARAM lparam);
void on_right_button_down(EditView& view, LPARAM lparam);
void on_context_menu(HWND window, EditView& view, LPARAM lparam);

void on_middle_button_down(HWND window, EditView& view);
void on_middle_button_up(HWND window, EditView& view);
void on_mouse_move(HWND window, EditView& view);
// Another window took the capture: neither a drag nor a pan can go on.
void on_capture_changed(HWND window, EditView& view, LPARAM lparam);

void on_mouse_wheel(EditView& view, WPARAM wparam);
void on_horizontal_mouse_wheel(EditView& view, WPARAM wparam);

}  // namespace lumaret::win32
