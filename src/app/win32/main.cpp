#include <windows.h>

#include "app/win32/application.h"
#include "platform/win32/system_libraries.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL by name: the program is meant to run from
    // a folder such as Downloads, where any DLL may lie beside it.
    lumaret::win32::limit_dll_search_to_system32();
    ExitProcess(static_cast<UINT>(lumaret::win32::run_editor(instance)));
}
