// Times the real edit window under Wine on a large generated file: a full
// repaint of the view, scrolling one page, and the repaint after a keystroke.
// Prints "NAME SECONDS" with the median of many runs. With "open FILE TEXT" it
// times instead opening FILE from the command line until the window shows it,
// Ctrl+End and F3 for TEXT from the top, each with its repaint. With "keys
// LINES" it times real key presses on LINES numbered lines, each command
// followed by Ctrl+S, until the file is saved and the window repainted:
// Ctrl+A and Tab, Shift+Tab, Ctrl+Z, Ctrl+Shift+Z, Ctrl+A and Ctrl+Shift+U,
// then recording a macro of LINES / 4 Delete Lines and playing it once. With
// "long-line MIB" it times real keys on one line of MIB MiB with no line
// break: End, Left, typing a character and Ctrl+Home, each until the window
// has painted it. With "follow FILE APPENDS" it times each tick of the follow
// timer that takes in a MiB appended to FILE, with its repaint.
#include <windows.h>
// After windows.h: the process memory counters from kernel32.
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/executor.h"
#include "app/win32/application.h"
#include "document/positions.h"
#include "platform/win32/wide.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"

namespace {

using lumaret::win32::Application;

void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Lets the program handle its messages, as its own loop would, until
// `done` holds or `limit` has passed.
template <typename Done>
void handle_messages_until(Application& app, std::chrono::seconds limit, Done done) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        MSG message;
        if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            app.handle_loop_message(message);
        } else if (std::chrono::steady_clock::now() > give_up) {
            break;
        } else {
            Sleep(0);
        }
    }
}

template <typename Action>
void median(const char* name, int runs, Action action) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        action();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        pump();
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%s %.6f\n", name, seconds[seconds.size() / 2]);
}

// Lines of 0 to 120 printable bytes ending in CR LF.
std::wstring write_lines(std::size_t count) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"lumaret-view-bench.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string chunk;
    unsigned state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245 + 12345;
        const unsigned length = (state >> 16) % 121;
        for (unsigned j = 0; j < length; ++j) chunk += static_cast<char>(' ' + (state + j * 7) % 95);
        chunk += "\r\n";
        if (chunk.size() > (1 << 20)) {
            DWORD written = 0;
            WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr);
            chunk.clear();
        }
    }
    DWORD written = 0;
    WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

// Lines "line 1" to "line N", each ending in CR LF.
std::wstring write_numbered_lines(std::size_t count) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"lumaret-keys-bench.txt";
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

template <typename Action>
void once(const char* name, Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    std::printf("%s %.3f\n", name, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void run(Application& app, lumaret::ActionCode code, const std::string& payload = "") {
    lumaret::execute_action(app.editor(), code, reinterpret_cast<const std::uint8_t*>(payload.data()),
                            static_cast<std::int32_t>(payload.size()));
}

int open_file(const char* file, const std::string& needle) {
    Application app(GetModuleHandleW(nullptr));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    app.set_settings_folder(lumaret::win32::from_wide(folder));
    std::u16string path;
    for (const char* c = file; *c != 0; ++c) path += static_cast<unsigned char>(*c);
    bool started = false;
    once("open", [&] {
        started = app.start(u"lumaret.exe \"" + path + u"\"", SW_SHOWNORMAL);
        UpdateWindow(app.windows().edit_window);
    });
    if (!started) return 1;
    pump();
    HWND edit = app.windows().edit_window;
    once("ctrl_end", [&] {
        run(app, lumaret::ActionCode::document_end);
        UpdateWindow(edit);
    });
    run(app, lumaret::ActionCode::document_start);
    run(app, lumaret::ActionCode::set_find_text, needle);
    UpdateWindow(edit);
    once("f3", [&] {
        run(app, lumaret::ActionCode::find_next);
        UpdateWindow(edit);
    });
    app.shutdown();
    return 0;
}

// The process's private memory in bytes, as the task manager shows it.
std::uint64_t private_bytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof(counters))) {
        return 0;
    }
    // Wine leaves PrivateUsage 0; the commit charge is the same memory there.
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

// A large file in the real window: the first screen, the private memory
// after it, then Ctrl+End and 1000 keys there, and the memory again.
int open_large(const char* file) {
    Application app(GetModuleHandleW(nullptr));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    app.set_settings_folder(lumaret::win32::from_wide(folder));
    std::u16string path;
    for (const char* c = file; *c != 0; ++c) path += static_cast<unsigned char>(*c);
    bool started = false;
    once("open", [&] {
        started = app.start(u"lumaret.exe \"" + path + u"\"", SW_SHOWNORMAL);
        UpdateWindow(app.windows().edit_window);
    });
    if (!started) return 1;
    pump();
    std::printf("private_mib %.1f\n", static_cast<double>(private_bytes()) / (1 << 20));
    HWND edit = app.windows().edit_window;
    once("ctrl_end_keys", [&] {
        run(app, lumaret::ActionCode::document_end);
        for (int i = 0; i < 1000; ++i) run(app, lumaret::ActionCode::type_text, i % 50 == 49 ? "\r\n" : "k");
        UpdateWindow(edit);
    });
    std::printf("private_after_keys_mib %.1f\n", static_cast<double>(private_bytes()) / (1 << 20));
    // Nothing is saved: the document is dropped as it is.
    app.editor().document.set_modified(false);
    app.shutdown();
    return 0;
}

// A bare reader of the same file: ReadFile into one reused buffer.
int read_file(const char* file) {
    once("read", [&] {
        HANDLE handle = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return;
        std::vector<char> buffer(4 << 20);
        DWORD got = 0;
        std::uint64_t lines = 0;
        while (ReadFile(handle, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
            lines += static_cast<std::uint64_t>(std::count(buffer.data(), buffer.data() + got, '\n'));
        }
        CloseHandle(handle);
        std::fprintf(stderr, "%llu lines\n", static_cast<unsigned long long>(lines));
    });
    return 0;
}

// A chord: `held` down, each key pressed and released in turn, `held` up.
void send_keys(const std::vector<WORD>& keys, const std::vector<WORD>& held) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD key, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD key : held) add(key, false);
    for (WORD key : keys) {
        add(key, false);
        add(key, true);
    }
    for (auto key = held.rbegin(); key != held.rend(); ++key) add(*key, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

using Chords = std::vector<std::pair<WORD, std::vector<WORD>>>;

// Presses the chords, then Ctrl+S, and runs the program's own loop until the
// file is saved as `done` expects and the window is repainted.
template <typename Done>
void keys_then_save(Application& app, const char* name, const Chords& chords, Done done) {
    once(name, [&] {
        for (const auto& [key, held] : chords) send_keys({key}, held);
        send_keys({'S'}, {VK_CONTROL});
        handle_messages_until(app, std::chrono::seconds(300),
                              [&] { return !app.editor().document.modified() && done(app.editor()); });
        UpdateWindow(app.windows().main_window);
        UpdateWindow(app.windows().edit_window);
    });
}

int press_keys(std::size_t lines) {
    const std::wstring path = write_numbered_lines(lines);
    Application app(GetModuleHandleW(nullptr));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    app.set_settings_folder(lumaret::win32::from_wide(folder));
    if (!app.start(u"lumaret.exe \"" + lumaret::win32::from_wide(path.c_str()) + u"\"", SW_SHOWNORMAL)) return 1;
    SetWindowPos(app.windows().main_window, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    SetForegroundWindow(app.windows().main_window);
    SetFocus(app.windows().edit_window);
    pump();
    const auto starts_with = [](char byte) {
        return [byte](const lumaret::DocumentView& s) { return s.document.lines().bytes(0)[0] == byte; };
    };
    keys_then_save(app, "indent", {{'A', {VK_CONTROL}}, {VK_TAB, {}}}, starts_with('\t'));
    keys_then_save(app, "outdent", {{VK_TAB, {VK_SHIFT}}}, starts_with('l'));
    keys_then_save(app, "undo", {{'Z', {VK_CONTROL}}}, starts_with('\t'));
    keys_then_save(app, "redo", {{'Z', {VK_CONTROL, VK_SHIFT}}}, starts_with('l'));
    keys_then_save(app, "uppercase", {{'A', {VK_CONTROL}}, {'U', {VK_CONTROL, VK_SHIFT}}}, starts_with('L'));
    // Recording a macro of many Delete Lines at the top, then playing it once.
    const std::int32_t deletes = static_cast<std::int32_t>(lines / 4);
    const std::int32_t count = app.editor().document.lines().count();
    Chords record{{VK_HOME, {VK_CONTROL}}, {'R', {VK_CONTROL, VK_SHIFT}}};
    for (std::int32_t i = 0; i < deletes; ++i) record.push_back({'Y', {VK_CONTROL}});
    record.push_back({'R', {VK_CONTROL, VK_SHIFT}});
    const auto lines_left = [](std::int32_t left) {
        return [left](const lumaret::DocumentView& s) { return s.document.lines().count() == left; };
    };
    keys_then_save(app, "record_delete_lines", record, lines_left(count - deletes));
    keys_then_save(app, "play_delete_lines", {{'P', {VK_CONTROL, VK_SHIFT}}}, lines_left(count - 2 * deletes));
    app.shutdown();
    DeleteFileW(path.c_str());
    return 0;
}

// One line of `mib` MiB of words and spaces, with no line break.
std::wstring write_long_line(std::size_t mib) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"lumaret-long-line-bench.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string chunk(std::size_t{1} << 20, ' ');
    unsigned state = 4321;
    for (std::size_t i = 0; i < mib; ++i) {
        for (char& byte : chunk) {
            state = state * 1103515245 + 12345;
            byte = (state >> 16) % 8 == 0 ? ' ' : static_cast<char>('a' + (state >> 16) % 26);
        }
        DWORD written = 0;
        WriteFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &written, nullptr);
    }
    CloseHandle(file);
    return path;
}

// Presses a key and runs the program's own loop until `done` sees what it
// did, then until the window and its status bar have painted it; returns
// the seconds that took.
template <typename Done>
double key_until_shown(Application& app, WORD key, const std::vector<WORD>& held, Done done) {
    const auto start = std::chrono::steady_clock::now();
    send_keys({key}, held);
    handle_messages_until(app, std::chrono::seconds(120), [&] { return done(app.editor()); });
    RedrawWindow(app.windows().main_window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void print_median(const char* name, std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    std::printf("%s %.6f\n", name, seconds[seconds.size() / 2]);
}

int press_long_line_keys(std::size_t mib) {
    const std::wstring path = write_long_line(mib);
    Application app(GetModuleHandleW(nullptr));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    app.set_settings_folder(lumaret::win32::from_wide(folder));
    bool started = false;
    once("open", [&] {
        started = app.start(u"lumaret.exe \"" + lumaret::win32::from_wide(path.c_str()) + u"\"", SW_SHOWNORMAL);
        UpdateWindow(app.windows().edit_window);
    });
    if (!started) return 1;
    SetWindowPos(app.windows().main_window, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    SetForegroundWindow(app.windows().main_window);
    SetFocus(app.windows().edit_window);
    pump();
    using lumaret::DocumentView;
    const auto caret_at = [](std::int32_t column) {
        return [column](const DocumentView& s) { return s.selection.caret.line == 0 && caret_column(s) == column; };
    };
    const auto width = [&app] { return lumaret::line_width(app.editor(), 0); };
    // A typed X is shown once the line is a byte longer.
    const auto type_x = [&app] {
        const std::int32_t length = lumaret::line_text_length(app.editor().document.lines(), 0);
        return key_until_shown(app, 'X', {}, [length](const DocumentView& s) {
            return lumaret::line_text_length(s.document.lines(), 0) == length + 1;
        });
    };
    std::vector<double> ends, lefts, types, homes, middle_types;
    // The first End also finds the line's columns once; it stands alone.
    std::printf("first_end %.6f\n", key_until_shown(app, VK_END, {}, caret_at(width())));
    key_until_shown(app, VK_HOME, {VK_CONTROL}, caret_at(0));
    for (int round = 0; round < 7; ++round) {
        ends.push_back(key_until_shown(app, VK_END, {}, caret_at(width())));
        lefts.push_back(key_until_shown(app, VK_LEFT, {}, caret_at(width() - 1)));
        types.push_back(type_x());
        homes.push_back(key_until_shown(app, VK_HOME, {VK_CONTROL}, caret_at(0)));
    }
    // Typing in the middle of the line, the caret put there as a click would.
    lumaret::move_caret(app.editor(), width() / 2, 0,
                        {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    pump();
    for (int round = 0; round < 7; ++round) middle_types.push_back(type_x());
    print_median("end", ends);
    print_median("left", lefts);
    print_median("type", types);
    print_median("ctrl_home", homes);
    print_median("type_middle", middle_types);
    app.shutdown();
    DeleteFileW(path.c_str());
    return 0;
}

// A log growing by a MiB at a time while a writer holds it open, followed
// with the caret at its end: each tick of the follow timer, taken by the
// program's own loop, and the repaint after it.
int follow_appends(const char* file, int appends) {
    Application app(GetModuleHandleW(nullptr));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    app.set_settings_folder(lumaret::win32::from_wide(folder));
    std::u16string path;
    for (const char* c = file; *c != 0; ++c) path += static_cast<unsigned char>(*c);
    if (!app.start(u"lumaret.exe \"" + path + u"\"", SW_SHOWNORMAL)) return 1;
    HWND main = app.windows().main_window;
    HWND edit = app.windows().edit_window;
    SetWindowPos(main, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    // The settings file this bench shares may have it on already.
    if (app.editor().settings.follow == 0) run(app, lumaret::ActionCode::toggle_follow);
    run(app, lumaret::ActionCode::document_end);
    UpdateWindow(edit);
    pump();
    HANDLE log = CreateFileW(lumaret::win32::wide_ptr(path), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             0, nullptr);
    if (log == INVALID_HANDLE_VALUE || app.editor().settings.follow != 1) return 1;
    std::string piece;
    while (piece.size() < (1u << 20)) piece += std::string(99, 'g') + "\r\n";
    std::vector<double> seconds;
    for (int i = 0; i < appends; ++i) {
        DWORD written = 0;
        if (!WriteFile(log, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr)) return 1;
        const std::int32_t lines_before = app.editor().document.lines().count();
        MSG tick{main, WM_TIMER, lumaret::win32::follow_timer, 0, 0, {}};
        const auto start = std::chrono::steady_clock::now();
        app.handle_loop_message(tick);
        UpdateWindow(edit);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (app.editor().document.lines().count() <= lines_before) return 1;
        pump();
    }
    CloseHandle(log);
    const double slowest = *std::max_element(seconds.begin(), seconds.end());
    print_median("follow_append", seconds);
    std::printf("follow_append_max %.6f\n", slowest);
    app.shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "follow") return follow_appends(argv[2], std::stoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "open") return open_file(argv[2], argv[3]);
    if (argc == 3 && std::string(argv[1]) == "large") return open_large(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "read") return read_file(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "keys") return press_keys(std::stoul(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "long-line") return press_long_line_keys(std::stoul(argv[2]));
    const std::size_t lines = argc > 1 ? std::stoul(argv[1]) : 10'000'000;
    const std::wstring path = write_lines(lines);
    Application app(GetModuleHandleW(nullptr));
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    app.set_settings_folder(lumaret::win32::from_wide(folder));
    if (!app.start(u"lumaret.exe \"" + lumaret::win32::from_wide(path.c_str()) + u"\"", SW_SHOWNORMAL)) return 1;
    HWND main = app.windows().main_window;
    HWND edit = app.windows().edit_window;
    SetWindowPos(main, nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
    pump();

    median("full_repaint", 60, [&] { RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    median("page_down_scroll", 60, [&] {
        SendMessageW(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(edit);
    });
    const auto middle = static_cast<std::int32_t>(lines / 2);
    lumaret::execute_action(app.editor(), lumaret::ActionCode::go_to_line,
                            reinterpret_cast<const std::uint8_t*>(&middle), sizeof middle);
    UpdateWindow(edit);
    median("keystroke", 200, [&] {
        SendMessageW(edit, WM_CHAR, L'x', 0);
        UpdateWindow(edit);
    });
    app.shutdown();
    DeleteFileW(path.c_str());
    return 0;
}
