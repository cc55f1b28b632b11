/*
 * Builds the key names and command texts by joining fixed parts to the extension or the
 * executable's path, adding nothing else.
 */
#include "settings/shell_entries.h"

namespace lumaret {

WideString open_command(const WideString& executable_path) { return u"\"" + executable_path + u"\" \"%1\""; }

// The extension brings the dot: ".txt" gives "Lumaret.txt".
WideString prog_id(const WideString& extension) { return u"Lumaret" + extension; }

WideString prog_id_icon_key(const WideString& extension) { return prog_id(extension) + u"\\DefaultIcon"; }

WideString prog_id_command_key(const WideString& extension) { return prog_id(extension) + u"\\shell\\open\\command"; }

WideString default_icon(const WideString& executable_path) { return executable_path + u", 1"; }

}  // namespace lumaret
