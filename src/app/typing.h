// Characters typed into the edit window: they become document bytes in the
// code page of the settings and go to the executor like every other command.
#pragma once

namespace lumaret {

class Editor;

// Types one UTF-16 code unit. A character outside the basic plane arrives
// as two units: the first is held until the second comes and the pair is
// converted as one character; a half without its partner converts alone.
// False for control characters other than TAB: Enter, Backspace and the like
// come as shortcut commands instead.
bool type_character(Editor& editor, char16_t unit);

}  // namespace lumaret
