#include "editing/macro.h"

#include "app/editor.h"

namespace lumaret {

void record_macro_step(Editor& editor, std::int32_t code, const std::uint8_t* data, std::int32_t length) {
    MacroStep step{code, {}};
    if (data != nullptr && length > 0) step.data.assign(data, data + length);
    editor.macro.steps.push_back(std::move(step));
}

}  // namespace lumaret
