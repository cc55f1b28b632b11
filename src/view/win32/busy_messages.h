// The program's windows while a load reads its file. The load looks at the
// keyboard and for a request to close, and messages that other threads send
// arrive then: none of them may enter the editor.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// Posted to a window whose focus changed during a load, so that its focus
// handling runs once the load is over.
inline constexpr UINT refocus_message = WM_APP + 4;

// The answer that leaves everything for after the load: paint waits (the
// area stays invalid), a close request is refused (the main window first
// queues its own for after the load), focus changes come back as
// `refocus_message`, and everything else gets the default procedure.
LRESULT answer_while_loading(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace lumaret::win32
