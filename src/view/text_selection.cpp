#include "view/text_selection.h"

namespace lumaret {
namespace {

bool on_a_line(TextPos pos, const LineTable& lines) {
    return pos.col >= 0 && pos.line >= 0 && pos.line < lines.count();
}

}  // namespace

const char* check_invariants(const Selection& selection, const LineTable& lines) {
    if (!on_a_line(selection.caret, lines)) return "the caret lies on a line";
    if (!on_a_line(selection.anchor, lines)) return "the anchor lies on a line";
    if (selection.start == TextPos{} && selection.end == TextPos{}) return nullptr;
    if (!on_a_line(selection.start, lines) || !on_a_line(selection.end, lines)) return "the selection lies on lines";
    if (!(selection.start < selection.end)) return "the selection starts before it ends";
    return nullptr;
}

}  // namespace lumaret
