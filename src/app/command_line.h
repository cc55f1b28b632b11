// The command line names at most one file to open, or the recovery journal
// a restarted program takes.
#pragma once

#include <optional>

#include "platform/types.h"

namespace lumaret {

class Editor;

// The second token of a command line (the first is the program's own path):
// double quotes group and are dropped, two double quotes make one literal
// quote, white space (TAB, LF, CR, space) ends a token outside quotes, and
// backslashes are plain characters.
WideString command_line_argument(const WideString& command_line);

// The journal a start after an update's restart or a crash takes: the name
// after "/recover" when that is the first argument.
std::optional<WideString> journal_to_recover(const WideString& command_line);

// The file the command line names, if any, under the name it has on disk: a
// differently cased name takes the disk's case, and a wildcard names its
// first match.
std::optional<WideString> file_to_open(Editor& editor, const WideString& command_line);
// Opens that file.
void open_from_command_line(Editor& editor, const WideString& command_line);

}  // namespace lumaret
