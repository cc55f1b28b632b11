/*
 * Checks LineTable, an array of line pointers with a movable gap of free entries, against a plain
 * vector that gets the same edits. Model holds both sides: the table works inside entries, while
 * order is the expected sequence. A test changes the two in step and then calls expect_same.
 */
#include "document/line_table.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lumaret {
namespace {

// Lines are told apart by address only, so one array of them stands for a
// document's slots.
struct Model {
    std::vector<Line> slots = std::vector<Line>(4096);
    std::vector<Line*> order;
    std::vector<Line*> entries;
    LineTable table;
    std::size_t next = 0;

    explicit Model(std::int32_t count, std::int32_t capacity) : entries(static_cast<std::size_t>(capacity)) {
        for (std::int32_t i = 0; i < count; ++i) entries[static_cast<std::size_t>(i)] = fresh();
        order.assign(entries.begin(), entries.begin() + count);
        // The table uses the vector's storage directly, so entries must not be resized while the
        // table points into it.
        table = LineTable{entries.data(), count, capacity};
    }

    // Addresses come round again after 4096 calls, far more than the 69 entries of the largest
    // random table (39 + 1 + 29).
    Line* fresh() { return &slots[next++ % slots.size()]; }

    void expect_same() const {
        ASSERT_EQ(table.count(), static_cast<std::int32_t>(order.size()));
        for (std::int32_t i = 0; i < table.count(); ++i) {
            ASSERT_EQ(table[i], order[static_cast<std::size_t>(i)]) << "line " << i;
        }
    }
};

TEST(LineTable, OpeningAndClosingAnywhereKeepsTheLinesInOrder) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        const auto count = static_cast<std::int32_t>(random() % 40);
        Model m(count, count + 1 + static_cast<std::int32_t>(random() % 30));
        for (int step = 0; step < 200; ++step) {
            const auto size = static_cast<std::int32_t>(m.order.size());
            // The place may equal size, which opens at the end; closing needs at least one line
            // there, hence the at < size test below.
            const auto at = static_cast<std::int32_t>(random() % static_cast<unsigned>(size + 1));
            if (random() % 2 == 0 && m.table.free_entries() > 0) {
                const auto n = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(m.table.free_entries()));
                m.table.open(at, n);
                // Opened entries hold no line of their own yet, so all n are set before the next
                // comparison.
                for (std::int32_t i = 0; i < n; ++i) {
                    Line* line = m.fresh();
                    m.table.set(at + i, line);
                    m.order.insert(m.order.begin() + at + i, line);
                }
            } else if (at < size) {
                const auto n = 1 + static_cast<std::int32_t>(random() % static_cast<unsigned>(size - at));
                m.table.close(at, n);
                m.order.erase(m.order.begin() + at, m.order.begin() + at + n);
            }
            m.expect_same();
            // A failed ASSERT only leaves expect_same, so the test has to stop itself here.
            if (HasFatalFailure()) return;
        }
    }
}

TEST(LineTable, MovingToABiggerArrayKeepsTheLinesAndFreesTheGap) {
    Model m(10, 12);
    m.table.open(3, 2);
    m.table.set(3, m.fresh());
    m.table.set(4, m.fresh());
    m.order.insert(m.order.begin() + 3, {m.table[3], m.table[4]});
    std::vector<Line*> bigger(40);
    EXPECT_EQ(m.table.move_to(bigger.data(), 40), m.entries.data());
    EXPECT_EQ(m.table.entries(), bigger.data());
    // 40 entries less the 12 lines leave 28.
    EXPECT_EQ(m.table.free_entries(), 28);
    m.expect_same();
    // Takes every free entry at the far end from the last edit, so the whole gap has to move and
    // then vanish.
    m.table.open(0, 28);
    for (std::int32_t i = 0; i < 28; ++i) m.table.set(i, m.order.back());
    m.order.insert(m.order.begin(), 28, m.order.back());
    m.expect_same();
}

TEST(LineTable, SpareEntriesGrowWithTheTableUpToAMillionAndNeverOverflow) {
    // 1600 lines give a sixteenth, 100, and none still give 16. For 50 million a sixteenth would
    // be 3125000, so the cap of 1 << 20 applies. Near INT32_MAX only what keeps lines plus spares
    // within 32 bits is left.
    EXPECT_EQ(spare_line_entries(0), 16);
    EXPECT_EQ(spare_line_entries(1600), 100);
    EXPECT_EQ(spare_line_entries(50'000'000), 1 << 20);
    EXPECT_EQ(spare_line_entries(INT32_MAX - 5), 5);
    EXPECT_EQ(spare_line_entries(INT32_MAX), 0);
}

}  // namespace
}  // namespace lumaret
