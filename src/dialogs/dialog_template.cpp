#include "dialogs/dialog_template.h"

namespace lumaret {
namespace {

void put(DialogTemplateBlock& block, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        block[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void build_dialog_template(DialogTemplateBlock& block, std::uint32_t ex_style, std::uint32_t style) {
    block.fill(0);
    put(block, 0, 1, 2);       // dlgVer
    put(block, 2, 0xFFFF, 2);  // signature of the extended form
    put(block, 8, ex_style, 4);
    put(block, 12, style, 4);
    // Item count, position, size, menu, class and title stay 0.
    put(block, 32, 8, 2);    // point size
    put(block, 34, 400, 2);  // weight; italic and character set stay 0
    constexpr char typeface[] = "MS Shell Dlg";
    for (std::size_t i = 0; i < sizeof typeface; ++i) put(block, 38 + 2 * i, static_cast<std::uint8_t>(typeface[i]), 2);
}

}  // namespace lumaret
