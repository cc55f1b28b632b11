// The program's windows, shared by the shell's parts.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

struct ShellWindows {
    HWND main_window = nullptr;
    HWND status_bar = nullptr;
    HWND edit_window = nullptr;
    HWND find_window = nullptr;  // while the find window exists
};

}  // namespace lumaret::win32
