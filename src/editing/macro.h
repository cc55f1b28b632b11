// The keyboard macro: the executor calls made while recording.
#pragma once

#include <cstdint>
#include <vector>

namespace lumaret {

class Editor;

struct MacroStep {
    std::int32_t code;
    std::vector<std::uint8_t> data;  // its own copy of the payload
};

struct Macro {
    std::vector<MacroStep> steps;
};

// Appends a call to the macro being recorded.
void record_macro_step(Editor& editor, std::int32_t code, const std::uint8_t* data, std::int32_t length);

}  // namespace lumaret
