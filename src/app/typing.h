// Characters typed into the edit window: they become document bytes in the
// code page of the settings and go to the executor like every other command.
#pragma once

namespace lumaret {

class Editor;

// Types one UTF-16 code unit; a character outside the basic plane arrives as
// two units and is converted as two. False for control characters other than
// TAB: Enter, Backspace and the like come as shortcut commands instead.
bool type_character(Editor& editor, char16_t unit);

}  // namespace lumaret
