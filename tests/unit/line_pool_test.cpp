/*
 * Checks that LinePool hands out line slots in order, reuses released ones and gives its memory
 * back. Each test runs the pool on a FakeHeap, whose count of live blocks shows what is still held
 * and which can be told to fail.
 */
#include "document/line_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_platform.h"

namespace lumaret {
namespace {

using testing::FakeHeap;

TEST(LinePool, FillsOneBlockBeforeTakingTheNext) {
    FakeHeap heap;
    LinePool pool(heap);
    std::vector<Line*> slots;
    for (int i = 0; i < LinePool::slots_per_block; ++i) slots.push_back(pool.alloc_line_slot());
    EXPECT_EQ(pool.block_count(), 1);
    for (int i = 1; i < LinePool::slots_per_block; ++i) EXPECT_EQ(slots[i], slots[i - 1] + 1);

    Line* next = pool.alloc_line_slot();
    EXPECT_EQ(pool.block_count(), 2);
    EXPECT_NE(next, slots.back() + 1);
    pool.release_all();
    EXPECT_EQ(heap.live_blocks(), 0);
}

TEST(LinePool, ReusesReleasedSlotsFirstInFirstOutAfterTheCurrentRun) {
    FakeHeap heap;
    LinePool pool(heap);
    Line* a = pool.alloc_line_slot();
    Line* b = pool.alloc_line_slot();
    Line* c = pool.alloc_line_slot();
    *b = Line{nullptr, nullptr, nullptr, 0, 0};
    *a = Line{nullptr, nullptr, nullptr, 0, 0};
    // b goes back before a, against address order, so a last-in first-out list or one sorted by
    // address would fail below.
    pool.release_line_slot(b);
    pool.release_line_slot(a);

    // The rest of the block's run comes first, then b, then a.
    for (int i = 3; i < LinePool::slots_per_block; ++i) EXPECT_EQ(pool.alloc_line_slot(), c + (i - 2));
    EXPECT_EQ(pool.alloc_line_slot(), b);
    EXPECT_EQ(pool.alloc_line_slot(), a);
    EXPECT_EQ(pool.block_count(), 1);
    // The run and both released slots are used up by now, so only a new block can serve this.
    pool.alloc_line_slot();
    EXPECT_EQ(pool.block_count(), 2);
}

TEST(LinePool, ReleasingASlotFreesTheLinesOwnBuffer) {
    FakeHeap heap;
    LinePool pool(heap);
    Line* line = pool.alloc_line_slot();
    auto* buffer = static_cast<std::uint8_t*>(heap.allocate(16));
    *line = Line{buffer, buffer, nullptr, 16, 3};
    // One block is the pool's own, the other the line's buffer; only the pool's may remain after
    // the release.
    ASSERT_EQ(heap.live_blocks(), 2);
    pool.release_line_slot(line);
    EXPECT_EQ(heap.live_blocks(), 1);
}

TEST(LinePool, ReportsABlockTheHeapCannotGive) {
    FakeHeap heap;
    LinePool pool(heap);
    // Only the next allocation fails, so the same pool must work again on the second try.
    heap.fail_allocation(1);
    EXPECT_EQ(pool.alloc_line_slot(), nullptr);
    EXPECT_EQ(pool.block_count(), 0);
    EXPECT_NE(pool.alloc_line_slot(), nullptr);
}

}  // namespace
}  // namespace lumaret
