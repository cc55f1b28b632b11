// "lumaret.ini" in the program's folder: the settings and the histories,
// read once at start-up and rewritten whole through "lumaret.ini.tmp".
// Both directions are silent: a file that cannot be read leaves everything
// as it was, a file that cannot be written leaves the old one in place.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "settings/history.h"
#include "settings/settings.h"

namespace lumaret {

// The file is untrusted and read whole, so a larger one is not read at all.
// A file written by the program stays far below this: its largest part, the
// histories, holds at most 40 find and replace texts.
inline constexpr std::uint64_t max_settings_file_size = 64u << 20;

// Sets the settings the file names and appends its history items to the
// histories, in file order, under the code page in force at each line.
void load_settings(const Platform& platform, Settings& settings, Histories& histories);
void save_settings(const Platform& platform, Settings& settings, Histories& histories);

}  // namespace lumaret
