#include "find/find_window_model.h"

#include "find/search_texts.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/selection.h"

namespace lumaret {
namespace {

std::vector<std::uint8_t> bytes_of_line(const DocumentView& editor, std::int32_t line, std::int32_t start,
                                        std::int32_t end) {
    const Line& l = editor.document.whole_line(line);
    return {l.data + start, l.data + end};
}

// The bytes the find field starts with, before conversion.
std::vector<std::uint8_t> prefill_bytes(const DocumentView& editor, const SearchTexts& texts) {
    if (has_selection(editor)) {
        if (editor.selection.start.line == editor.selection.end.line &&
            editor.selection.start.offset != editor.selection.end.offset) {
            return bytes_of_line(editor, editor.selection.start.line, editor.selection.start.offset,
                                 editor.selection.end.offset);
        }
    } else if (const auto word = word_at(editor, caret_offset(editor), editor.selection.caret.line)) {
        return bytes_of_line(editor, editor.selection.caret.line, word->start, word->end);
    }
    return texts.find_string.value_or(std::vector<std::uint8_t>{});
}

}  // namespace

// Replace mode has a row more under its buttons for the regular-expression box.
int find_window_client_height(bool replace_mode) { return replace_mode ? 194 : 132; }

Size find_window_client_size(bool replace_mode, int dpi) {
    return {scale_to_dpi(find_window_client_width, dpi), scale_to_dpi(find_window_client_height(replace_mode), dpi)};
}

std::array<ControlPlacement, 10> find_window_layout(bool replace_mode, int dpi) {
    using namespace find_control;
    const DpiScale s{dpi};
    const int w = s(find_window_client_width);
    // x and width are pixels of the display, y and height figures for 96 DPI
    // whose edges are scaled, so that rows that meet still meet. Figures
    // measured from the right edge are scaled apart from the width, so that
    // the right edges stay in line.
    const auto at = [&](int x, int y, int width, int height) { return Rect{x, s(y), x + width, s(y + height)}; };
    const int row = w - s(24);
    const int button = s(75);
    // The options and buttons move down by the replace row's 45 pixels.
    const int shift = replace_mode ? 45 : 0;
    const Rect replace_button = at(w - s(168), 144, button, 23);
    const Rect replace_all_button = at(w - s(87), 144, button, 23);
    const Rect find_next_button = replace_mode ? at(w - s(249), 144, button, 23) : at(w - s(87), 99, button, 23);
    return {{
        {find_label, at(s(12), 12, row, 15), true},
        {find_combo, at(s(12), 30, row, 117), true},
        {replace_label, at(s(12), 57, row, 15), replace_mode},
        {replace_combo, at(s(12), 75, row, 117), replace_mode},
        {match_case, at(s(12), 57 + shift, row, 15), true},
        {whole_word, at(s(12), 78 + shift, row, 15), true},
        {find_next, find_next_button, true},
        {replace, replace_button, replace_mode},
        {replace_all, replace_all_button, replace_mode},
        // Left of Find Next in find mode; in replace mode the buttons' row
        // leaves too little room there, so it has a row of its own below them.
        replace_mode ? ControlPlacement{regex, at(s(12), 173, row, 15), true}
                     : ControlPlacement{regex, at(s(12), 103, find_next_button.left - s(18), 15), true},
    }};
}

// Each size is halved by itself: a width of 385 over 0 to 800 gives 400 - 192 = 208, where halving
// the difference would give 207.
FindWindowPosition centred_position(const Rect& over, Size size) {
    const int width = over.right - over.left;
    const int height = over.bottom - over.top;
    return {over.left + width / 2 - size.width / 2, over.top + height / 2 - size.height / 2};
}

FindWindowPosition fit_into_work_area(FindWindowPosition position, Size size, const Rect& work_area) {
    // 64 bits keep a position near the int limits from overflowing when the size is added.
    std::int64_t left = position.left;
    std::int64_t top = position.top;
    if (left + size.width > work_area.right) left = std::int64_t{work_area.right} - size.width;
    if (top + size.height > work_area.bottom) top = std::int64_t{work_area.bottom} - size.height;
    // These checks come last so that left and top win: 384 wide in an area from 0 to 300 goes to
    // -84, then to 0.
    if (left < work_area.left) left = work_area.left;
    if (top < work_area.top) top = work_area.top;
    return {static_cast<int>(left), static_cast<int>(top)};
}

// In "ab cd", offset 2 is the space, so the word before it gives {0, 2}; offset 3 gives {3, 5}.
std::optional<WordRange> word_at(const DocumentView& editor, std::int32_t offset, std::int32_t line) {
    const auto is_word = [&](std::int32_t at) {
        return char_class(editor.document.lines(), at, line) == CharClass::word;
    };
    std::int32_t anchor = offset;
    if (!is_word(anchor)) {
        if (offset <= 0 || !is_word(offset - 1)) return std::nullopt;
        anchor = offset - 1;
    }
    // The scan to the right has no bound of its own and relies on char_class not reporting a word
    // past the text.
    WordRange range{anchor, anchor + 1};
    while (range.start > 0 && is_word(range.start - 1)) --range.start;
    while (is_word(range.end)) ++range.end;
    return range;
}

WideString find_prefill_text(DocumentView& editor, SearchTexts& texts) {
    const std::vector<std::uint8_t> bytes = prefill_bytes(editor, texts);
    return editor.platform.code_pages.to_wide(bytes.data(), bytes.size(), editor.settings.font_cp);
}

std::vector<WideString> history_items(DocumentView& editor, const HistoryList& history) {
    std::vector<WideString> items;
    // The history holds its newest entry last, so walking backwards puts that one at index 0.
    for (auto entry = history.rbegin(); entry != history.rend(); ++entry) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry->text.data());
        items.push_back(editor.platform.code_pages.to_wide(bytes, entry->text.size(), editor.settings.font_cp));
    }
    return items;
}

}  // namespace lumaret
