// The command line names at most one file to open.
#pragma once

#include "platform/types.h"

namespace lumaret {

class Editor;

// The second token of a command line (the first is the program's own path):
// double quotes group and are dropped, two double quotes make one literal
// quote, white space (TAB, LF, CR, space) ends a token outside quotes, and
// backslashes are plain characters.
WideString command_line_argument(const WideString& command_line);

// Opens the file the command line names, if any, under the name it has on
// disk: a differently cased name takes the disk's case, and a wildcard opens
// its first match.
void open_from_command_line(Editor& editor, const WideString& command_line);

}  // namespace lumaret
