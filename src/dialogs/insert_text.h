// What the three insert dialogs show for the selected bytes and what their
// Insert button puts back.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogs/text_codecs.h"
#include "platform/types.h"

namespace lumaret {

enum class InsertForm { utf8, hex, utf16 };

// A dialog's caption and the identifiers of its label and text box.
struct InsertDialogTexts {
    const char16_t* caption;
    std::uint16_t label_id;
    std::uint16_t box_id;
};
InsertDialogTexts insert_dialog_texts(InsertForm form);

// The box's first text for the selected bytes.
WideString initial_insert_text(InsertForm form, std::basic_string_view<std::uint8_t> selected);

// The bytes for the box's text. While the text is still the one the dialog
// opened with, they are the selected bytes themselves: an odd last byte, the
// units after a zero unit and bytes that are not UTF-8, which the text cannot
// show, come back unchanged instead of being lost or replaced.
Bytes bytes_to_insert(InsertForm form, std::basic_string_view<std::uint8_t> selected, const WideString& initial_text,
                      const WideString& box_text);

}  // namespace lumaret
