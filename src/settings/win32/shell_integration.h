// Registering the program with the shell under HKEY_CLASSES_ROOT: as the
// handler of an extension and as a context-menu entry for every file. The
// registry is the only state; every call fails silently, leaving its step
// undone.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// True when the entry runs this executable, compared exactly.
bool is_context_menu_registered();
void register_context_menu();
void unregister_context_menu();

// True when the extension names this program's ProgID and that ProgID opens
// files with this executable, both compared exactly.
bool is_extension_associated(const wchar_t* extension);
// Makes the program the extension's handler, keeping the handler it had
// before (only the first one, when associated again) for `unassociate_extension`.
void associate_extension(const wchar_t* extension, const wchar_t* description);
// Gives the extension back to the handler it had before and removes the ProgID.
void unassociate_extension(const wchar_t* extension);

}  // namespace lumaret::win32
