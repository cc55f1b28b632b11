// The files last opened or saved, which the File menu lists for opening again.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/types.h"

namespace lumaret {

class Editor;

// The longest path a menu item shows whole; a longer one loses its middle.
inline constexpr std::size_t recent_menu_path_length = 64;

// Puts `path` first, once (names differing only in ASCII case are one file,
// as on Windows), and keeps the newest max_recent_files.
void add_recent_file(std::vector<WideString>& recent, const WideString& path);
void remove_recent_file(std::vector<WideString>& recent, const WideString& path);

// At most `length` characters of `path`: a longer one keeps its start and its
// file name around "...", or its two ends when the name alone is too long.
WideString shorten_path(const WideString& path, std::size_t length);
// The menu text of the list's item `index` (0 for the newest): "&1 " and the
// path shortened, its "&" doubled so that none becomes a mnemonic.
WideString recent_menu_text(std::size_t index, const WideString& path);

// Notes a file just opened or saved, in the list and with the system.
void remember_recent_file(Editor& editor, const WideString& path);
// Opens the list's item `index` after the save question; a file that no
// longer exists gets the "Failed to open" box and leaves the list.
void open_recent_file(Editor& editor, std::size_t index);

}  // namespace lumaret
