/*
 * A seeded random run of moves and edits goes through a GapText and, in step, through a plain
 * std::string that serves as the model. After each step the gap's column, and after an edit also
 * its length and width, must match what visual_width measures over the model. When a round ends,
 * the bytes copied out must be the model's text with its terminator.
 */
#include "editing/gap_text.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "view/editor_positions.h"

namespace lumaret {
namespace {

std::int64_t width_of(const std::string& text, std::int64_t count, std::int32_t tab_size) {
    return visual_width(reinterpret_cast<const std::uint8_t*>(text.data()), count, tab_size);
}

// The column at the gap and the width are kept up from the TABs the gap
// passes; walking the text again must give the same, whichever way the gap
// went and whatever the edits took out or put in.
TEST(GapText, KeepsTheColumnAtTheGapAndTheWidthThroughEdits) {
    std::mt19937 random(31);
    const auto pick = [&](int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) bytes += "ab\t"[random() % 3];
        return bytes;
    };
    for (int round = 0; round < 300; ++round) {
        const std::int32_t tab_size = std::array{1, 3, 4, 8}[random() % 4];
        std::string text = pick(static_cast<int>(random() % 30));
        const std::string terminator = std::array{"", "\n", "\r\n"}[random() % 3];
        std::string bytes = text + terminator;
        // The size counts the terminator, while the widths below are measured over the text alone.
        // The line points into `bytes`, which therefore has to outlive it.
        Line line{reinterpret_cast<std::uint8_t*>(bytes.data()), nullptr, nullptr, 0,
                  static_cast<std::int32_t>(bytes.size())};
        GapText gap(line, tab_size);
        SCOPED_TRACE("round " + std::to_string(round) + " tab size " + std::to_string(tab_size));
        ASSERT_EQ(gap.width(), width_of(text, static_cast<std::int64_t>(text.size()), tab_size));
        for (int step = 0; step < 20; ++step) {
            // Adding one lets the offset stand at the end of the text, and keeps the modulus above
            // zero when the text is empty.
            const auto offset = static_cast<std::int32_t>(random() % (text.size() + 1));
            if (random() % 3 == 0) {
                gap.at(offset);
                ASSERT_EQ(gap.gap_column(), width_of(text, offset, tab_size)) << text << " at " << offset;
                continue;
            }
            // At most five bytes go, and none past the end: ten bytes with offset 8 allow 0 to 2,
            // so the terminator is never taken.
            const auto removed =
                static_cast<std::int32_t>(random() % (std::min<std::size_t>(text.size() - offset, 5) + 1));
            const std::string inserted = pick(static_cast<int>(random() % 5));
            gap.replace(offset, removed, reinterpret_cast<const std::uint8_t*>(inserted.data()),
                        static_cast<std::int32_t>(inserted.size()));
            text.replace(static_cast<std::size_t>(offset), static_cast<std::size_t>(removed), inserted);
            // An edit must leave the gap behind the inserted bytes: three bytes put in at offset 4
            // are checked at 7.
            const std::int64_t end = offset + static_cast<std::int64_t>(inserted.size());
            ASSERT_EQ(gap.text_length(), static_cast<std::int32_t>(text.size()));
            ASSERT_EQ(gap.gap_column(), width_of(text, end, tab_size)) << text << " after " << end;
            ASSERT_EQ(gap.width(), width_of(text, static_cast<std::int64_t>(text.size()), tab_size)) << text;
        }
        std::string copied(static_cast<std::size_t>(gap.length()), '\0');
        gap.copy_to(reinterpret_cast<std::uint8_t*>(copied.data()));
        EXPECT_EQ(copied, text + terminator);
    }
}

}  // namespace
}  // namespace lumaret
