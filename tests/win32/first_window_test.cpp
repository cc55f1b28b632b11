// The program's first window: start-up from a command line, the title and
// status bar, the open error box, the painted document and a clean exit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "win32_test_support.h"

namespace lumaret::win32 {
namespace {

using namespace testing;

// Binary mode keeps each "\r", which the painting test has to see. A file that can't be opened
// gives an empty string.
std::string read_bytes(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring class_name(HWND window) {
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    return name;
}

TEST(FirstWindow, StartsUntitledWithItsWindowsAndStatus) {
    RunningApp running(L"lumaret.exe");
    ASSERT_TRUE(running.started());
    const ShellWindows& w = running.windows();
    EXPECT_EQ(class_name(w.main_window), L"LUMARET");
    EXPECT_EQ(class_name(w.edit_window), L"LUMARETEDIT");
    EXPECT_EQ(window_text(w.main_window), L"Untitled - Lumaret");
    EXPECT_EQ(status_text(w.status_bar, 1), L"Ln 1");
    EXPECT_EQ(status_text(w.status_bar, 2), L"Col 1");
    EXPECT_EQ(status_text(w.status_bar, 3), L"Ch 1");
    EXPECT_EQ(status_text(w.status_bar, 5), L"INS");
    // An empty document still has one line, the one the caret stands on.
    EXPECT_EQ(running.app().editor().document.lines().count(), 1);
    LOGFONTW dialog_font{};
    ASSERT_NE(running.app().dialog_font(), nullptr);
    // GetObjectW fails on a handle that is no longer valid, so this shows the font still exists
    // and not just that the handle is set.
    EXPECT_NE(GetObjectW(running.app().dialog_font(), sizeof dialog_font, &dialog_font), 0);

    // The edit window fills the client area above the status bar.
    RECT client, edit, status;
    GetClientRect(w.main_window, &client);
    GetWindowRect(w.edit_window, &edit);
    GetWindowRect(w.status_bar, &status);
    // The client rectangle starts at 0,0, so its right and bottom are already the width and
    // height. The other two are in screen coordinates and can only be compared by their
    // differences.
    EXPECT_EQ(edit.right - edit.left, client.right);
    EXPECT_EQ((edit.bottom - edit.top) + (status.bottom - status.top), client.bottom);
}

TEST(FirstWindow, OpensAQuotedPathWithSpacesUnderItsNameOnDisk) {
    TempFolder folder;
    // The file is created with capitals but opened in lower case below, so the title can match
    // only if the program asks the disk for the name. The word after the closing quote must not
    // become part of the path.
    const std::wstring path = folder.path(L"Art Work.NFO");
    ASSERT_TRUE(copy_file(corpus_path("generated\\art.nfo"), path));
    RunningApp running(L"\"C:\\some dir\\lumaret.exe\" \"" + folder.path(L"art work.nfo") + L"\" ignored");
    EXPECT_EQ(window_text(running.windows().main_window), path + L" - Lumaret");
    // On Windows wchar_t has 16 bits, so the characters can be read as char16_t. A missing path
    // turns into "" and fails the comparison.
    EXPECT_EQ(running.app().editor().document.file_path().value_or(u""),
              WideString(reinterpret_cast<const char16_t*>(path.c_str())));
}

TEST(FirstWindow, AFileThatCannotBeOpenedIsReportedOverAnUntitledDocument) {
    TempFolder folder;
    std::vector<SeenBox> boxes;
    // The box appears while the program is being constructed, so construction has to happen inside
    // the action that answers boxes. The pointer keeps the program alive afterwards for the
    // checks.
    std::unique_ptr<RunningApp> running;
    boxes = answering_message_boxes(
        IDOK, [&] { running = std::make_unique<RunningApp>(L"lumaret.exe " + folder.path(L"missing.txt")); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Failed to open");
    EXPECT_EQ(boxes[0].text, L"Failed to open file: missing.txt (2)");
    EXPECT_EQ(window_text(running->windows().main_window), L"Untitled - Lumaret");
    EXPECT_EQ(running->app().editor().document.lines().count(), 1);
}

// Every visible cell shows its byte's glyph from bitmap 104 in light grey on
// navy; tab cells and the space after the text are navy.
TEST(FirstWindow, PaintsEveryByteAsItsGlyph) {
    const std::wstring path = corpus_path("generated\\art.nfo");
    RunningApp running(L"lumaret.exe \"" + path + L"\"");
    const ShellWindows& w = running.windows();
    // Without the focus the caret is not drawn, so every cell is plain.
    SetFocus(nullptr);
    InvalidateRect(w.edit_window, nullptr, FALSE);
    UpdateWindow(w.edit_window);
    pump_messages();

    const Pixels pixels = capture_client(w.edit_window);
    const FontBits font = built_in_font();
    const std::uint32_t navy = 0x000080, grey = 0xC0C0C0;
    const std::string bytes = read_bytes(path);
    ASSERT_FALSE(bytes.empty());

    int checked = 0;
    std::size_t at = 0;
    // Only rows wholly inside the window are compared, 16 pixels each.
    for (int row = 0; (row + 1) * 16 <= pixels.height && at < bytes.size(); ++row) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::size_t text_end = end;
        // The "\r" is dropped only in front of a "\n". One that ends the file without a "\n" stays
        // and is expected as a glyph.
        if (text_end > at && end < bytes.size() && bytes[text_end - 1] == '\r') --text_end;
        std::vector<int> cells;  // glyph per column, -1 for blank
        for (std::size_t i = at; i < text_end; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte == '\t') {
                // A tab fills at least one cell and runs to the next multiple of 4: after 5 cells
                // it adds 3, after 4 cells it adds 4.
                do cells.push_back(-1);
                while (cells.size() % 4 != 0);
            } else {
                cells.push_back(byte == ' ' ? -1 : byte);
            }
        }
        // The text starts 2 pixels from the left edge, so column 0 covers x 2 to 9. Columns behind
        // the end of the line are checked too and must be plain navy.
        for (int column = 0; 2 + (column + 1) * 8 <= pixels.width; ++column) {
            const int glyph = column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : -1;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The test for -1 comes first so that a blank cell never asks for a glyph.
                    const bool ink = glyph >= 0 && font.glyph_ink(glyph, x, y);
                    ASSERT_EQ(pixels.at(2 + column * 8 + x, row * 16 + y), ink ? grey : navy)
                        << "row " << row << " column " << column << " pixel " << x << "," << y;
                }
            }
            ++checked;
        }
        at = end + 1;
    }
    // Guards against a window so small that the loops would pass having compared next to nothing.
    EXPECT_GT(checked, 1000);
}

// A started program that is ended, should a check give up on it, so that a
// failure leaves nothing running.
struct StartedProgram {
    // Zeroed, so a null process handle tells the destructor that nothing was started.
    PROCESS_INFORMATION process{};
    ~StartedProgram() {
        if (process.hProcess == nullptr) return;
        // A wait of 0 ms only asks whether the process still runs; one that has ended keeps its
        // own exit code.
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
};

// Starts the built program beside the tests and returns its main window,
// null when none came within 10 s.
HWND start_program(StartedProgram& started) {
    wchar_t own_path[MAX_PATH];
    GetModuleFileNameW(nullptr, own_path, MAX_PATH);
    std::wstring program = own_path;
    program = program.substr(0, program.rfind(L'\\')) + L"\\lumaret.exe";
    // CreateProcessW may write into the command line, so it gets a string of its own that can be
    // changed.
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION& process = started.process;
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    WaitForInputIdle(process.hProcess, 10000);
    HWND window = nullptr;
    // 100 tries with 100 ms between them make up the 10 s.
    for (int tries = 0; tries < 100 && window == nullptr; ++tries) {
        for (HWND candidate = FindWindowW(L"LUMARET", nullptr); candidate != nullptr;
             candidate = FindWindowExW(nullptr, candidate, L"LUMARET", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(candidate, &owner);
            // Another copy of the program may be open, with the same window class. The process id
            // picks out the window of the one started here.
            if (owner == process.dwProcessId) window = candidate;
        }
        if (window == nullptr) Sleep(100);
    }
    return window;
}

TEST(FirstWindow, ClosingTheWindowEndsTheProgramWithExitCodeZero) {
    StartedProgram started;
    PROCESS_INFORMATION& process = started.process;
    HWND window = start_program(started);
    ASSERT_NE(window, nullptr) << "gave up after 10 s waiting for the started program's main window";
    PostMessageW(window, WM_CLOSE, 0, 0);
    // The exit code means something only once the process has ended, so the wait comes first. The
    // 99 below keeps a failed query from passing as 0.
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0)
        << "gave up after 10 s waiting for the program to end after WM_CLOSE";
    DWORD exit_code = 99;
    GetExitCodeProcess(process.hProcess, &exit_code);
    EXPECT_EQ(exit_code, 0u);
}

// A screen reader in another process asks the edit window for its UI
// Automation element and gets one.
TEST(FirstWindow, TheEditWindowAnswersAScreenReadersRequest) {
    StartedProgram started;
    HWND window = start_program(started);
    ASSERT_NE(window, nullptr) << "gave up after 10 s waiting for the started program's main window";
    HWND edit = FindWindowExW(window, nullptr, L"LUMARETEDIT", nullptr);
    ASSERT_NE(edit, nullptr);
    DWORD_PTR answer = 0;
    // The object id with which UI Automation asks a window for its root element.
    constexpr LPARAM uia_root_object_id = -25;
    // This result only says that the window replied within 10 s. Whether it handed over an element
    // is in `answer`, which stays 0 if it has none.
    ASSERT_NE(SendMessageTimeoutW(edit, WM_GETOBJECT, 0, uia_root_object_id, SMTO_ABORTIFHUNG, 10000, &answer), 0);
    EXPECT_NE(answer, 0u);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(started.process.hProcess, 10000), WAIT_OBJECT_0);
}

}  // namespace
}  // namespace lumaret::win32
