// The message loop's filter: shortcut keys become commands of the main
// window before they are translated, and the find window gets its dialog
// keyboard navigation.
#pragma once

#include <windows.h>

#include "app/win32/shell_windows.h"

namespace lumaret::win32 {

// True when the message was consumed and must not be translated or dispatched.
bool pretranslate_message(const ShellWindows& windows, MSG& message);

}  // namespace lumaret::win32
