// Where the edit window's character messages go: the shell receives them and
// the layer that turns them into document bytes sits above it.
#pragma once

namespace lumaret {

class CharacterInput {
public:
    virtual ~CharacterInput() = default;
    // Types one UTF-16 code unit of a character message; false when it is
    // left to the default procedure.
    virtual bool type_character(char16_t unit) = 0;
};

}  // namespace lumaret
