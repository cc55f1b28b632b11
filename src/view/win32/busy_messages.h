// The program's windows while a load reads its file. The load looks only at
// the keyboard, but messages that other threads send can still arrive then
// (Wine delivers them even to that look): none of them may enter the editor.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// Posted to a window whose focus changed during a load, so that its focus
// handling runs once the load is over.
inline constexpr UINT refocus_message = WM_APP + 4;

// The answer that leaves everything for after the load: paint waits (the
// area stays invalid), a close request is refused, focus changes come back as
// `refocus_message`, and everything else gets the default procedure.
LRESULT answer_while_loading(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace lumaret::win32
