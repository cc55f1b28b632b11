// The command line names at most one file to open, and the line to open it
// at, or the recovery journal a restarted program takes.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace lumaret {

class Editor;

// The second token of a command line (the first is the program's own path):
// double quotes group and are dropped, two double quotes make one literal
// quote, white space (TAB, LF, CR, space) ends a token outside quotes, and
// backslashes are plain characters.
WideString command_line_argument(const WideString& command_line);

// The line a "-n120" or "/n120" argument asks for (1 for the first, no sign),
// or nothing when the token is not of that form. Such a token is never a
// file name.
std::optional<std::int32_t> line_switch(const WideString& token);

// The first argument after the program's path that is not a line switch:
// the file to open, or empty.
WideString file_argument(const WideString& command_line);
// The line the last line switch among the arguments asks for, if any.
std::optional<std::int32_t> line_to_open(const WideString& command_line);

// The journal a start after an update's restart or a crash takes: the name
// after "/recover" when that is the first argument.
std::optional<WideString> journal_to_recover(const WideString& command_line);

// The file the command line names, if any, under the name it has on disk: a
// differently cased name takes the disk's case, and a wildcard names its
// first match.
std::optional<WideString> file_to_open(Editor& editor, const WideString& command_line);
// Opens `path`, the file the command line names, with the caret at the start
// of the line it asks for, clamped to the last line.
void open_named_file(Editor& editor, const WideString& path, const WideString& command_line);
// Opens that file so.
void open_from_command_line(Editor& editor, const WideString& command_line);

}  // namespace lumaret
