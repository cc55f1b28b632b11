#include "dialogs/insert_text.h"

namespace lumaret {

InsertDialogTexts insert_dialog_texts(InsertForm form) {
    switch (form) {
        case InsertForm::utf8: return {u"Edit UTF-8", 1046, 1047};
        case InsertForm::hex: return {u"Edit Hex", 1044, 1045};
        case InsertForm::utf16: return {u"Edit UTF-16", 1048, 1049};
    }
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

InsertBytes bytes_to_insert(InsertForm form, std::basic_string_view<std::uint8_t> selected,
                            const WideString& initial_text, const WideString& box_text) {
    if (box_text == initial_text) return {HexParse::Error::none, 0, Bytes(selected.begin(), selected.end())};
    switch (form) {
        case InsertForm::utf8: return {HexParse::Error::none, 0, utf8_bytes(box_text)};
        case InsertForm::hex: {
            HexParse parse = parse_hex_text(box_text);
            return {parse.error, parse.error_at, std::move(parse.bytes)};
        }
        case InsertForm::utf16: return {HexParse::Error::none, 0, utf16_bytes(box_text)};
    }
    return {};
}

}  // namespace lumaret
