// The program's windows, shared by the shell's parts.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

struct ShellWindows {
    HWND main_window = nullptr;
    HWND status_bar = nullptr;
    HWND edit_window = nullptr;
};

}  // namespace lumaret::win32
