/*
 * Builds the registry texts by joining fixed parts to a path or extension, with the length limit
 * applied to each finished text.
 */
#include "settings/shell_entries.h"

namespace lumaret {
namespace {

WideString cut(WideString text) {
    if (text.size() > max_shell_text_length) text.resize(max_shell_text_length);
    return text;
}

}  // namespace

WideString open_command(const WideString& executable_path) { return cut(u"\"" + executable_path + u"\" \"%1\""); }

WideString prog_id(const WideString& extension) { return cut(u"Lumaret" + extension); }

WideString prog_id_icon_key(const WideString& extension) { return cut(prog_id(extension) + u"\\DefaultIcon"); }

// For ".txt" this gives Lumaret.txt\shell\open\command, the key whose default value is the command
// line.
WideString prog_id_command_key(const WideString& extension) {
    return cut(prog_id(extension) + u"\\shell\\open\\command");
}

WideString default_icon(const WideString& executable_path) { return cut(executable_path + u", 1"); }

}  // namespace lumaret
