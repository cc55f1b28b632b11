// The registry entries by which the shell opens files with the program: the
// key and value names, the three file types it can take over, and the texts
// built from the executable's path. They are never cut: a program installed
// deeper than MAX_PATH gets a command that names it whole, as a cut one
// would start nothing or some other program.
#pragma once

#include "platform/types.h"

namespace lumaret {

// Keys under the classes root. The verb key has no value of its own, so the
// shell shows its name as the menu text.
inline constexpr char16_t all_files_key[] = u"*";
inline constexpr char16_t context_menu_parent_key[] = u"*\\shell";
inline constexpr char16_t context_menu_key[] = u"*\\shell\\Lumaret";
inline constexpr char16_t context_menu_command_key[] = u"*\\shell\\Lumaret\\command";
// The value of an extension's key that keeps the handler it had before.
inline constexpr char16_t backup_value_name[] = u"Lumaret.Backup";
// Beside it, what the user's classes held before the first association, so
// that removing it takes away only what the program added: the words "key"
// (the extension's key), "handler" (its default value) and "open-with" (its
// OpenWithProgids key), each present when that was there. Versions that
// wrote only the backup left no such value.
inline constexpr char16_t before_value_name[] = u"Lumaret.Before";

struct FileAssociation {
    const char16_t* extension;    // with its dot
    const char16_t* description;  // the ProgID's default value
};
inline constexpr FileAssociation file_associations[] = {
    {u".txt", u"Text Document"},
    {u".ini", u"Configuration Settings"},
    {u".nfo", u"Info File"},
};

// The quoted path, a space and the quoted file argument.
WideString open_command(const WideString& executable_path);
// "Lumaret" followed by the extension with its dot.
WideString prog_id(const WideString& extension);
WideString prog_id_icon_key(const WideString& extension);
WideString prog_id_command_key(const WideString& extension);
// Icon index 1 of the executable: the document icon.
WideString default_icon(const WideString& executable_path);

}  // namespace lumaret
