// A standard container that runs out of memory while a window procedure
// handles a message never unwinds into the system's code: the procedure's
// guard shows the "Out Of Memory" box, the message gets its unanswered
// value, and the window and the thread go on, whether the message came by
// SendMessageW or through the message loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "platform/win32/message_guard.h"
#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

constexpr UINT run_message = WM_APP + 1;
enum class Fault : WPARAM { none, bad_alloc, too_large };

int handled = 0;

LRESULT handle(WPARAM fault) {
    ++handled;
    if (static_cast<Fault>(fault) == Fault::bad_alloc) throw std::bad_alloc();
    if (static_cast<Fault>(fault) == Fault::too_large) std::vector<std::uint64_t>().reserve(SIZE_MAX / 4);
    return 7;
}

LRESULT CALLBACK guarded_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != run_message) return DefWindowProcW(window, message, wparam, lparam);
    return guard_message(LRESULT{0}, [&] { return handle(wparam); });
}

HWND create_guarded_window() {
    WNDCLASSW type{};
    type.lpfnWndProc = guarded_proc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"LUMARETGUARDTEST";
    RegisterClassW(&type);
    return CreateWindowExW(0, L"LUMARETGUARDTEST", L"", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, type.hInstance,
                           nullptr);
}

struct Case {
    Fault fault;
    bool posted;
    LRESULT answer;  // what SendMessageW returns
    int boxes;
};

TEST(MessageGuard, RunningOutOfMemoryInAProcedureShowsTheBoxAndTheWindowGoesOn) {
    HWND window = create_guarded_window();
    ASSERT_NE(window, nullptr);
    const Case cases[] = {
        {Fault::none, false, 7, 0},     {Fault::bad_alloc, false, 0, 1}, {Fault::too_large, false, 0, 1},
        {Fault::bad_alloc, true, 0, 1}, {Fault::too_large, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault) * 10 + (c.posted ? 1 : 0));
        handled = 0;
        LRESULT answer = -1;
        const std::vector<SeenBox> boxes = answering_message_boxes(IDOK, [&] {
            if (c.posted) {
                PostMessageW(window, run_message, static_cast<WPARAM>(c.fault), 0);
                pump_messages();
            } else {
                answer = SendMessageW(window, run_message, static_cast<WPARAM>(c.fault), 0);
            }
        });
        EXPECT_EQ(handled, 1);
        if (!c.posted) EXPECT_EQ(answer, c.answer);
        ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes);
        for (const SeenBox& box : boxes) {
            EXPECT_EQ(box.caption, L"Out Of Memory");
            EXPECT_EQ(box.text, L"Lumaret");
        }
        EXPECT_TRUE(IsWindow(window));
    }
    EXPECT_EQ(SendMessageW(window, run_message, static_cast<WPARAM>(Fault::none), 0), 7) << "the window still answers";
    DestroyWindow(window);
}

}  // namespace
}  // namespace lumaret::win32
