// Escape pressed in the middle of loading a large file cancels the load: the
// previous document, its title and the status bar stay as they were.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "editing/executor.h"
#include "win32_test_support.h"

#include <psapi.h>

namespace lumaret::win32 {
namespace {

using namespace testing;

constexpr DWORD mebibyte = 1 << 20;

// 200 MiB of 100-byte lines, large enough that the load runs for over a
// second under Wine.
bool write_large_file(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string block;
    while (block.size() + 100 <= mebibyte) block += std::string(98, 'x') + "\r\n";
    block.resize(mebibyte, 'y');
    bool ok = true;
    for (int i = 0; i < 200 && ok; ++i) {
        DWORD written = 0;
        ok = WriteFile(file, block.data(), mebibyte, &written, nullptr) && written == mebibyte;
    }
    CloseHandle(file);
    return ok;
}

SIZE_T working_set() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

std::string path_payload(const std::wstring& path) {
    std::string bytes;
    for (wchar_t unit : path + L'\0') {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TEST(LongLoad, EscapePartWayKeepsThePreviousDocument) {
    TempFolder folder;
    const std::wstring large = folder.path(L"large.txt");
    ASSERT_TRUE(write_large_file(large));
    RunningApp running(L"lumaret.exe");
    const ShellWindows& w = running.windows();
    Editor& editor = running.app().editor();
    press_key(w, 'K');
    const std::wstring title = window_text(w.main_window);
    const std::int64_t blocks = running.app().heap().live_blocks();

    // The load's own thread cannot press the key while it loads: another
    // thread does, once a quarter of the file has come in.
    const SIZE_T before = working_set();
    std::atomic<bool> pressed{false};
    std::thread presser([&] {
        for (int waited = 0; waited < 30000 && working_set() < before + 50 * mebibyte; waited += 2) Sleep(2);
        send_keys({VK_ESCAPE});
        pressed = true;
    });
    const std::string payload = path_payload(large);
    execute_action(editor, ActionCode::open_path, reinterpret_cast<const std::uint8_t*>(payload.data()),
                   static_cast<std::int32_t>(payload.size()));
    presser.join();
    pump_messages(50, &w);

    EXPECT_TRUE(pressed);
    EXPECT_EQ(editor.state.line_count, 1);
    EXPECT_TRUE(document_bytes(editor) == "k");  // not the large one, which would fill the log
    EXPECT_EQ(window_text(w.main_window), title);
    EXPECT_EQ(status_text(w.status_bar, 0), L"");
    EXPECT_EQ(running.app().heap().live_blocks(), blocks);
}

}  // namespace
}  // namespace lumaret::win32
