/*
 * Runs the real program inside the test process, feeds it input and reads back what it shows.
 * RunningApp puts settings into a TempFolder, starts the Application and calls pump_messages,
 * which serves as the message loop until the queue falls quiet. Keys enter through SendInput and
 * take effect only while messages are pumped; results are read as window text, document bytes or
 * pixels. Dialogs run their own modal loops, so two thread timers work inside them: one answers
 * boxes for answering_message_boxes, the other fails the test and closes boxes left open too long.
 * All of this relies on the tests and the windows sharing one thread.
 */
#include "win32_test_support.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "app/win32/pretranslate.h"
#include "platform/win32/wide.h"
#include "resource_ids.h"

namespace lumaret::win32::testing {

namespace {

// A stream of messages that never pauses (a timer firing faster than the
// quiet time, a window that keeps invalidating itself) would hold a test for
// good; after this long the test fails and goes on.
constexpr ULONGLONG endless_messages_ms = 10000;

// A dialog box that nothing answers would hold the test inside its modal
// loop for good; after this long it is closed and the test fails, naming it.
// Scripted dialogs and answered boxes live a second or two at most.
constexpr ULONGLONG unanswered_box_ms = 15000;

// The time is that of the first scan that saw the box, not of its creation, so it can be late by
// about one timer interval.
struct OpenBox {
    HWND window;
    ULONGLONG since;
};
// Holds the boxes of the latest scan. It is replaced on each tick, so closed boxes drop out and a
// window handle used again later starts with a new time.
std::vector<OpenBox> open_boxes;

// "#32770" is the window class of Windows dialogs, message boxes included. A longer class name is
// cut to 15 characters and cannot match. Returning TRUE keeps the enumeration going.
BOOL CALLBACK note_open_box(HWND window, LPARAM boxes) {
    wchar_t class_name[16] = L"";
    GetClassNameW(window, class_name, 16);
    if (std::wstring(class_name) == L"#32770" && IsWindowVisible(window)) {
        reinterpret_cast<std::vector<OpenBox>*>(boxes)->push_back({window, GetTickCount64()});
    }
    return TRUE;
}

void CALLBACK close_unanswered_boxes(HWND, UINT, UINT_PTR, DWORD) {
    std::vector<OpenBox> boxes;
    EnumThreadWindows(GetCurrentThreadId(), note_open_box, reinterpret_cast<LPARAM>(&boxes));
    for (OpenBox& box : boxes) {
        for (const OpenBox& known : open_boxes) {
            // Carries the first sighting over to the new list. A box seen at 1000 and again at
            // 1250 keeps 1000, and is closed on the first tick at 16000 or later. Without this its
            // age would start at zero on each scan.
            if (known.window == box.window) box.since = known.since;
        }
    }
    open_boxes = boxes;
    for (const OpenBox& box : boxes) {
        if (GetTickCount64() - box.since < unanswered_box_ms) continue;
        wchar_t text[512] = L"";
        // A dialog without a control of this id leaves the text empty, and the failure then shows
        // only the title.
        GetDlgItemTextW(box.window, 0xFFFF, text, 512);
        ADD_FAILURE() << "gave up after " << unanswered_box_ms / 1000 << " s waiting for someone to answer the box \""
                      << window_text(box.window) << "\" (" << std::wstring(text) << "); closing it";
        // Ends the modal loop as if the box had been cancelled, so the code that opened it gets
        // control back.
        EndDialog(box.window, IDCANCEL);
    }
}

// Watches every test from the first to the last, as the message loops of
// dialog boxes run the thread's timers too.
class BoxWatchdog : public ::testing::Environment {
public:
    // With no window given, Windows chooses the timer's id, so the returned value has to be kept
    // for KillTimer.
    void SetUp() override { timer_ = SetTimer(nullptr, 0, 250, close_unanswered_boxes); }
    void TearDown() override { KillTimer(nullptr, timer_); }

private:
    UINT_PTR timer_ = 0;
};
// Registered during static initialisation, before the tests run. Google Test takes ownership of
// the object, so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const box_watchdog = ::testing::AddGlobalTestEnvironment(new BoxWatchdog);

}  // namespace

// Returns once quiet_ms pass without a new message. Without windows, messages are dispatched
// directly and pretranslate_message is skipped.
void pump_messages(DWORD quiet_ms, const ShellWindows* windows) {
    const ULONGLONG start = GetTickCount64();
    MSG message{};
    for (;;) {
        // The queue is emptied before the wait, because MsgWaitForMultipleObjects wakes only for
        // input that arrived since the queue was last looked at.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A true result means the message has been dealt with, and dispatching it as well
            // would handle it twice.
            if (windows != nullptr && pretranslate_message(*windows, message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, quiet_ms, QS_ALLINPUT) == WAIT_TIMEOUT) return;
        if (GetTickCount64() - start > endless_messages_ms) {
            ADD_FAILURE() << "gave up after " << endless_messages_ms / 1000
                          << " s waiting for the messages to pause; the last was 0x" << std::hex << message.message;
            return;
        }
    }
}

// SendInput reaches whichever window has the focus, so the edit window is given it first. send_key
// alone leaves the focus where it is.
void press_key(const ShellWindows& windows, WORD key, std::initializer_list<WORD> held) {
    SetForegroundWindow(windows.main_window);
    SetFocus(windows.edit_window);
    send_key(windows, key, held);
}

// Presses the held keys in order, taps each key, then releases the held ones in reverse. Holding
// Ctrl and Shift with A gives Ctrl down, Shift down, A down, A up, Shift up, Ctrl up.
void send_keys(const std::vector<WORD>& keys, const std::vector<WORD>& held) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD vk : held) add(vk, false);
    for (WORD vk : keys) {
        add(vk, false);
        add(vk, true);
    }
    for (auto vk = held.rbegin(); vk != held.rend(); ++vk) add(*vk, true);
    // One call for the whole batch keeps other input from falling between the events. The windows
    // see nothing of it until messages are pumped.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void send_key(const ShellWindows& windows, WORD key, const std::vector<WORD>& held) {
    send_keys({key}, held);
    pump_messages(50, &windows);
}

// Joins the stretches of each line in order and adds no separators, so line breaks appear only
// where the lines' own bytes hold them.
std::string document_bytes(const Editor& editor) {
    std::string out;
    for (std::int32_t i = 0; i < editor.document.lines().count(); ++i) {
        const LineBytes line = editor.document.lines().bytes(i);
        line.for_each_stretch(0, line.length, [&](const std::uint8_t* bytes, std::int32_t count, std::int32_t) {
            out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
        });
    }
    return out;
}

// Writes each UTF-16 unit low byte first, with a closing null unit: "A" becomes 41 00 00 00.
std::string path_payload(const std::wstring& path) {
    std::string bytes;
    for (wchar_t unit : path + L'\0') {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::wstring widen(const std::string& text) {
    // With -1 as the length the count includes the closing null. "ab" gives 3, and the resize
    // below brings the string back to 2.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), size);
    out.resize(static_cast<std::size_t>(size - 1));
    return out;
}

// Opens the file once just to see that it can be read, so a missing corpus file stops the test
// with its name and not with a puzzling later failure.
std::wstring corpus_path(const std::string& relative) {
    const std::wstring path = widen(LUMARET_CORPUS_DIR) + L"\\" + widen(relative);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Taken at once, before the string work below can make calls that change the last error.
        const DWORD error = GetLastError();
        std::string shown = relative;
        std::replace(shown.begin(), shown.end(), '\\', '/');
        throw std::runtime_error("cannot read the corpus file tests/corpus/" + shown + " (error " +
                                 std::to_string(error) + ")");
    }
    CloseHandle(file);
    return path;
}

// Folders made in the same millisecond once shared a name, so that one
// folder's removal took the other's files: each gets a number of its own, and
// a name some other folder already has is passed over.
TempFolder::TempFolder() {
    // Shared by all folders of the process and raised on each try, so two names from this process
    // differ even within one millisecond. The process id keeps test programs running side by side
    // apart.
    static unsigned made = 0;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // Only a taken name leads to another try. Any other error would meet the next name too and
    // keep the loop going.
    do {
        root_ = std::wstring(base) + L"lumaret-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(++made);
    } while (!CreateDirectoryW(root_.c_str(), nullptr) && GetLastError() == ERROR_ALREADY_EXISTS);
}

namespace {

// The program makes folders of its own in a settings folder ("recovery").
void remove_tree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // These two entries stand for the folder itself and its parent; following them would
            // never end or would delete outside the tree.
            if (name == L"." || name == L"..") continue;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                remove_tree(folder + L"\\" + name);
            } else {
                DeleteFileW((folder + L"\\" + name).c_str());
            }
        } while (FindNextFileW(search, &found));
        // The search has to be closed before the folder is removed, as its open handle would keep
        // the folder from going away. By then the folder is empty, which RemoveDirectoryW
        // requires.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

TempFolder::~TempFolder() { remove_tree(root_); }

// FALSE lets the copy overwrite an existing target.
bool copy_file(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE); }

// Text beyond 1023 characters is cut off.
std::wstring window_text(HWND window) {
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring status_text(HWND status_bar, int part) {
    wchar_t text[256] = L"";
    // SB_GETTEXTW takes no buffer size, so the length is asked for first. 255 characters still fit
    // with their null; from 256 on a marker is returned.
    const LRESULT length = SendMessageW(status_bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    if (LOWORD(length) >= 256) return L"<too long>";
    SendMessageW(status_bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

namespace {

struct BoxWatch {
    int answer = IDOK;
    std::vector<SeenBox> seen;
};
// Points at a local of answering_message_boxes while its action runs and is null otherwise.
BoxWatch* active_watch = nullptr;

BOOL CALLBACK answer_box(HWND window, LPARAM) {
    wchar_t class_name[64] = L"";
    GetClassNameW(window, class_name, 64);
    if (std::wstring(class_name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    wchar_t text[1024] = L"";
    GetDlgItemTextW(window, 0xFFFF, text, 1024);
    active_watch->seen.push_back({window_text(window), text});
    // Posts what a click on the button would send. Posting lets the timer callback return before
    // the box handles the click and closes.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(active_watch->answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, active_watch->answer)));
    return TRUE;
}

void CALLBACK look_for_boxes(HWND, UINT, UINT_PTR, DWORD) {
    if (active_watch != nullptr) EnumThreadWindows(GetCurrentThreadId(), answer_box, 0);
}

}  // namespace

// A box opened by the action blocks inside it while the timer's callback, run by the box's own
// loop, gives the same answer to each one. Calls must not be nested, since the inner one leaves
// active_watch null.
std::vector<SeenBox> answering_message_boxes(int answer, const std::function<void()>& action) {
    BoxWatch watch;
    watch.answer = answer;
    active_watch = &watch;
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, look_for_boxes);
    action();
    KillTimer(nullptr, timer);
    active_watch = nullptr;
    return watch.seen;
}

Pixels capture_client(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    Pixels pixels;
    pixels.width = client.right;
    pixels.height = client.bottom;
    pixels.data.resize(static_cast<std::size_t>(pixels.width * pixels.height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    // A negative height stores the top row first, so pixel (x, y) lies at y * width + x. Rows of
    // 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -pixels.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC window_dc = GetDC(window);
    HBITMAP section = CreateDIBSection(window_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(window_dc);
    HGDIOBJ previous = SelectObject(memory, section);
    // Copies what the window shows at this moment, so painting has to be finished before the call.
    BitBlt(memory, 0, 0, pixels.width, pixels.height, window_dc, 0, 0, SRCCOPY);
    // GDI may hold back drawing calls, so they are flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    // The top byte carries no colour and is cleared, so values compare as plain 0xRRGGBB.
    for (std::size_t i = 0; i < pixels.data.size(); ++i) pixels.data[i] = source[i] & 0xFFFFFF;
    // A bitmap cannot be deleted while a device context has it selected, so the previous one goes
    // back first.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(section);
    ReleaseDC(window, window_dc);
    return pixels;
}

FontBits built_in_font() {
    FontBits font;
    // Taken from the resources of the running test program, which therefore has to contain the
    // font bitmap.
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_FONT));
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    font.width = size.bmWidth;
    font.height = size.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = font.width;
    info.bmiHeader.biHeight = -font.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(font.width * font.height));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(font.height), rgb.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    font.ink.resize(rgb.size());
    // Only pure white counts as ink; any other colour is background.
    for (std::size_t i = 0; i < rgb.size(); ++i) font.ink[i] = (rgb[i] & 0xFFFFFF) == 0xFFFFFF;
    return font;
}

// The cells are laid out 32 to a row, and only that of 'A' is filled. 'A' is 65, so it sits in row
// 2, column 1, covering pixel rows 64 to 95 and columns 16 to 31.
void write_block_font(const std::wstring& path) {
    // At one bit per pixel a row takes 64 bytes, already a multiple of four as bitmap files
    // require, so no padding is added.
    const int width = 512, height = 256, stride = width / 8;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(stride * height), 0);
    const int glyph = 'A', cell_w = 16, cell_h = 32;
    for (int y = 0; y < cell_h; ++y) {
        const int top_down_row = (glyph / 32) * cell_h + y;
        // A positive height means the bottom row is stored first: row 64 from the top goes to
        // stored row 191.
        const int stored_row = height - 1 - top_down_row;
        for (int x = 0; x < cell_w; ++x) {
            const int column = (glyph % 32) * cell_w + x;
            // The leftmost pixel is the highest bit. Column 16 sets 0x80 in byte 2, and the 16
            // columns together fill bytes 2 and 3.
            pixels[static_cast<std::size_t>(stored_row * stride + column / 8)] |= 0x80 >> (column % 8);
        }
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 1;
    file.bfType = 0x4D42;
    // The pixels follow the two headers and the palette, 14 + 40 + 8 = 62 bytes in. The writes
    // below must keep that order.
    file.bfOffBits = sizeof file + sizeof info + sizeof colours;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, colours, sizeof colours, &written, nullptr);
    WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    CloseHandle(out);
}

RunningApp::RunningApp(const std::wstring& command_line, const std::string& settings,
                       const std::function<void(Application&)>& prepare)
    : app_(GetModuleHandleW(nullptr)) {
    // With empty settings no file is written, and the program starts in an empty settings folder.
    if (!settings.empty()) {
        HANDLE file = CreateFileW(settings_folder_.path(L"lumaret.ini").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, settings.data(), static_cast<DWORD>(settings.size()), &written, nullptr);
        CloseHandle(file);
    }
    // The folder is set before prepare and start, so the program works with the test's own
    // settings from the beginning.
    app_.set_settings_folder(from_wide(settings_folder_.path(L"").c_str()));
    if (prepare) prepare(app_);
    started_ = app_.start(from_wide(command_line.c_str()), SW_SHOWNORMAL);
    pump_messages();
}

RunningApp::~RunningApp() {
    // Messages left by the shutdown are handled while the application object still exists.
    app_.shutdown();
    pump_messages(10);
}

}  // namespace lumaret::win32::testing
