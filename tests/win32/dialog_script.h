// Driving a modal dialog from inside its own loop: steps that run one per
// timer tick and send real input, so the dialog handles each step's keys and
// clicks before the next step looks at it.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/types.h"
#include "win32_test_support.h"

namespace lumaret::win32::testing {

void press_digits(const std::string& digits);
// Types each UTF-16 unit as a Unicode key press.
void type_text(const std::wstring& text);
// A real left click in the middle of the control.
void click(HWND control);

// A visible dialog of this thread owned by `owner`, or null.
HWND owned_dialog(HWND owner);

// Opens a dialog owned by `owner` with `open` and runs `steps` on it; false
// when the dialog did not end by itself after the last step.
bool run_dialog(HWND owner, const std::function<void()>& open, std::vector<std::function<void(HWND)>> steps);

// Writes the client area of `window` as a bitmap under "screenshots" in the
// current folder, to be looked at.
void save_screenshot(HWND window, const std::wstring& name);

Size client_size(HWND window);
std::wstring item_text(HWND dialog, int id);

}  // namespace lumaret::win32::testing
