/*
 * Picks captions, control identifiers and codecs by insert form. The caller keeps the initial text
 * and the selected bytes while the dialog is open, because the way back needs both.
 */
#include "dialogs/insert_text.h"

namespace lumaret {

InsertDialogTexts insert_dialog_texts(InsertForm form) {
    switch (form) {
        case InsertForm::utf8: return {u"Edit UTF-8", 1046, 1047};
        case InsertForm::hex: return {u"Edit Hex", 1044, 1045};
        case InsertForm::utf16: return {u"Edit UTF-16", 1048, 1049};
    }
    // Reached only by a value outside the enumerators.
    return {u"", 0, 0};
}

WideString initial_insert_text(InsertForm form, std::basic_string_view<std::uint8_t> selected) {
    switch (form) {
        case InsertForm::utf8: return utf8_text(selected);
        case InsertForm::hex: return hex_text(selected);
        case InsertForm::utf16: return utf16_text(selected);
    }
    return {};
}

Bytes bytes_to_insert(InsertForm form, std::basic_string_view<std::uint8_t> selected, const WideString& initial_text,
                      const WideString& box_text) {
    // Selected bytes 41 00 42 show as "A" in UTF-16; encoding that again would give 41 00 and lose
    // the 42.
    if (box_text == initial_text) return Bytes(selected.begin(), selected.end());
    switch (form) {
        case InsertForm::utf8: return utf8_bytes(box_text);
        case InsertForm::hex: return hex_bytes(box_text);
        case InsertForm::utf16: return utf16_bytes(box_text);
    }
    return {};
}

}  // namespace lumaret
