// Paths longer than MAX_PATH: the extended-length form the file calls take,
// and the program's own path read whole.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace lumaret::win32 {

// A full path of MAX_PATH characters or more in its extended-length form
// ("\\?\C:\...", "\\?\UNC\server\..."), which the file calls accept at any
// length even where the system's long-path setting is off. Other paths stay
// as they are: the extended form skips the normalising of "/", "." and "..",
// so only a path already full and plain may take it.
WideString system_path(const WideString& path);

// The module's file, however deep it lies; empty when it cannot be read.
WideString module_path(HMODULE module);

}  // namespace lumaret::win32
