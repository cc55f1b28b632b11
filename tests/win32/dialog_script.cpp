/*
 * Drives a modal dialog from a thread timer while the call that opened it is still blocked in the
 * dialog's own message loop. The run function publishes its script through one global pointer, and
 * each tick finds the dialog or runs the next step on it, so only one script can be active at a
 * time. The other helpers are used inside those steps: they send real keyboard and mouse input,
 * read controls and write pictures of a window.
 */
#include "dialog_script.h"

#include <fstream>

#include "win32_test_support.h"

namespace lumaret::win32::testing {
namespace {

// Steps run one per timer tick inside the dialog's own loop, so the dialog
// handles the input each step sends before the next one looks at it.
struct DialogScript {
    HWND owner = nullptr;
    HWND dialog = nullptr;
    std::vector<std::function<void(HWND)>> steps;
    std::size_t next = 0;
    bool busy = false;  // a step's own nested loop runs the timer too
    // Counts ticks after the last step while the dialog is still there. The 21st one forces it
    // closed, which at 80 ms a tick is about 1.7 seconds.
    int idle_ticks = 0;
    bool forced_closed = false;
};
// A timer callback gets no user data, so the script reaches it through this pointer, which is set
// only while run_dialog has a dialog open.
DialogScript* active_script = nullptr;

BOOL CALLBACK end_visible_dialog(HWND window, LPARAM) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) EndDialog(window, 0);
    return TRUE;
}

void CALLBACK run_next_step(HWND, UINT, UINT_PTR, DWORD) {
    DialogScript& script = *active_script;
    if (script.dialog == nullptr) script.dialog = owned_dialog(script.owner);
    // The handle is kept once found, so IsWindow stops further steps after the dialog is gone, and
    // busy keeps a step from starting inside another.
    if (script.dialog == nullptr || !IsWindow(script.dialog) || script.busy) return;
    if (script.next < script.steps.size()) {
        const auto step = script.steps[script.next++];
        script.busy = true;
        step(script.dialog);
        script.busy = false;
    } else if (++script.idle_ticks > 20) {
        // The script should have ended the dialog; end it, and any system
        // dialog still open over it, so that the test fails instead of hanging.
        script.forced_closed = true;
        EnumThreadWindows(GetCurrentThreadId(), end_visible_dialog, 0);
        EndDialog(script.dialog, 0);
    }
}

}  // namespace

void press_digits(const std::string& digits) {
    // The virtual key codes of 0 to 9 equal their character codes, so no mapping is needed; other
    // characters would press unrelated keys.
    for (char digit : digits) send_keys({static_cast<WORD>(digit)});
}

void type_text(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t unit : text) {
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void click(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof input[0]);
}

HWND owned_dialog(HWND owner) {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{owner};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[16] = L"";
            GetClassNameW(window, name, 16);
            // The owner test tells the wanted dialog from one opened on top of it, whose owner is
            // a different window.
            if (std::wstring(name) == L"#32770" && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == s.owner) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool run_dialog(HWND owner, const std::function<void()>& open, std::vector<std::function<void(HWND)>> steps) {
    DialogScript script;
    script.owner = owner;
    script.steps = std::move(steps);
    active_script = &script;
    // Without a window the timer belongs to the thread, so the dialog's modal loop dispatches it
    // too.
    const UINT_PTR timer = SetTimer(nullptr, 0, 80, run_next_step);
    open();
    KillTimer(nullptr, timer);
    active_script = nullptr;
    pump_messages();
    // False also when no dialog ever appeared. The result does not say how many steps ran.
    return script.dialog != nullptr && !script.forced_closed;
}

void save_screenshot(HWND window, const std::wstring& name) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Pixels pixels = capture_client(window);
    CreateDirectoryW(L"screenshots", nullptr);
    std::ofstream out((L"screenshots\\" + name + L".bmp").c_str(), std::ios::binary);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = pixels.width;
    // A negative height marks the rows as running from top to bottom.
    info.biHeight = -pixels.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    const DWORD image_size = static_cast<DWORD>(pixels.data.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + image_size;
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data.data()), image_size);
}

Size client_size(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

std::wstring item_text(HWND dialog, int id) { return window_text(GetDlgItem(dialog, id)); }

}  // namespace lumaret::win32::testing
