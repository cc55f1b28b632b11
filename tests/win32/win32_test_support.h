// Helpers for tests that drive the real windows under the real message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/win32/application.h"

namespace lumaret::win32::testing {

// Dispatches every waiting message, then waits a little for more, until the
// queue stays empty for `quiet_ms`. With `windows`, messages first pass the
// program's shortcut filter as in its own message loop.
void pump_messages(DWORD quiet_ms = 50, const ShellWindows* windows = nullptr);

// Presses and releases a key with modifiers held (VK_SHIFT, VK_CONTROL, ...)
// through the system's input queue, then runs the program's loop.
void press_key(const ShellWindows& windows, WORD key, std::initializer_list<WORD> held = {});
// The same into whatever window has the focus now.
void send_key(const ShellWindows& windows, WORD key, const std::vector<WORD>& held = {});
// Presses and releases each key in turn with `held` down, through the
// system's input queue, without waiting for them to be handled.
void send_keys(const std::vector<WORD>& keys, const std::vector<WORD>& held = {});

// The document's bytes, every line after the other.
std::string document_bytes(const Editor& editor);

// A path as the executor's payload: UTF-16 with its NUL.
std::string path_payload(const std::wstring& path);
std::wstring widen(const std::string& text);
// The path of a file of the test corpus, e.g. "generated\\art.nfo". Throws,
// failing the test at once with the file's name, when it cannot be read, so
// that no test goes on to wait for a document that will not come.
std::wstring corpus_path(const std::string& relative);
// A fresh folder under the temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::wstring path(const std::wstring& name) const { return root_ + L"\\" + name; }

private:
    std::wstring root_;
};
bool copy_file(const std::wstring& from, const std::wstring& to);

std::wstring window_text(HWND window);
std::wstring status_text(HWND status_bar, int part);

// What a message box showed before it was answered.
struct SeenBox {
    std::wstring caption;
    std::wstring text;
};
// Runs `action`; every message box that appears meanwhile is recorded and
// answered with `answer` (IDOK, IDNO, ...).
std::vector<SeenBox> answering_message_boxes(int answer, const std::function<void()>& action);

// The client area of a window as top-down 0x00RRGGBB pixels.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
    std::uint32_t at(int x, int y) const { return data[static_cast<std::size_t>(y * width + x)]; }
};
Pixels capture_client(HWND window);

// The built-in font bitmap of this module, top-down, true where a pixel is ink.
struct FontBits {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    bool glyph_ink(int glyph, int x, int y) const {
        const int cell_w = width / 32;
        const int cell_h = height / 8;
        return ink[static_cast<std::size_t>(((glyph / 32) * cell_h + y) * width + (glyph % 32) * cell_w + x)];
    }
};
FontBits built_in_font();

// Writes a 512 x 256 one-bit font bitmap whose glyph 'A' is a full block and
// every other glyph blank: cells of 16 x 32.
void write_block_font(const std::wstring& path);

// An application started with a command line, shut down with the test.
class RunningApp {
public:
    // `settings` is written to the run's own "lumaret.ini" before start-up,
    // and `prepare` is called on the application just before it starts.
    explicit RunningApp(const std::wstring& command_line, const std::string& settings = "",
                        const std::function<void(Application&)>& prepare = {});
    ~RunningApp();
    Application& app() { return app_; }
    const ShellWindows& windows() const { return app_.windows(); }
    bool started() const { return started_; }
    std::wstring settings_file() const { return settings_folder_.path(L"lumaret.ini"); }

private:
    TempFolder settings_folder_;  // so runs do not share a settings file
    Application app_;
    bool started_ = false;
};

}  // namespace lumaret::win32::testing
