#include <windows.h>

#include "app/win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ExitProcess(static_cast<UINT>(lumaret::win32::run_editor(instance)));
}
