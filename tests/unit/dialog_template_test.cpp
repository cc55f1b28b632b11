/*
 * Checks the bytes of a dialog template built in memory, reading fields at the offsets of the
 * Windows extended layout. One test covers the header, the font and the zeroed rest; the other
 * shows that different styles change nothing after the style fields.
 */
#include "dialogs/dialog_template.h"

#include <gtest/gtest.h>

namespace lumaret {
namespace {

// Reads a little-endian value of up to four bytes, starting from its highest byte: 01 02 gives
// 0x0201.
std::uint32_t read(const DialogTemplateBlock& block, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | block[at + static_cast<std::size_t>(i)];
    return value;
}

TEST(DialogTemplate, TheHeaderDescribesAnEmptyExtendedTemplateInTheShellFont) {
    DialogTemplateBlock block;
    block.fill(0xCC);  // whatever was there before must not show through
    build_dialog_template(block);
    EXPECT_EQ(read(block, 0, 2), 1u);
    EXPECT_EQ(read(block, 2, 2), 0xFFFFu);
    EXPECT_EQ(read(block, 4, 4), 0u);  // help id
    EXPECT_EQ(read(block, 8, 4), 0x00010001u);
    EXPECT_EQ(read(block, 12, 4), 0x96C800CCu);
    // Item count, position and size, then an empty menu, class and title: eight words in all.
    for (std::size_t at = 16; at < 32; at += 2) EXPECT_EQ(read(block, at, 2), 0u) << "word at " << at;
    EXPECT_EQ(read(block, 32, 2), 8u);
    EXPECT_EQ(read(block, 34, 2), 400u);
    EXPECT_EQ(read(block, 36, 2), 0u);  // italic, character set
    std::u16string typeface;
    for (std::size_t at = 38; read(block, at, 2) != 0; at += 2) typeface += static_cast<char16_t>(read(block, at, 2));
    EXPECT_EQ(typeface, u"MS Shell Dlg");
    // Starts at the typeface's terminator, so that is checked along with the unused tail.
    for (std::size_t at = 38 + 2 * typeface.size(); at < block.size(); ++at) EXPECT_EQ(block[at], 0) << "byte " << at;
}

TEST(DialogTemplate, TheProbeGetsItsOwnStylesAndTheSameLayout) {
    DialogTemplateBlock modal;
    DialogTemplateBlock probe;
    build_dialog_template(modal);
    build_dialog_template(probe, 0x08000000, 0x80C800C0);
    EXPECT_EQ(read(probe, 8, 4), 0x08000000u);
    EXPECT_EQ(read(probe, 12, 4), 0x80C800C0u);
    EXPECT_TRUE(std::equal(probe.begin() + 16, probe.end(), modal.begin() + 16));
}

}  // namespace
}  // namespace lumaret
