/*
 * Shows a system message box and turns its answer into the program's own choice. show_message
 * picks the parent from main_window and find_window, then leaves the rest to show_message_box.
 * Both handles are read at each call, so they must be current whenever a box is shown.
 */
#include "platform/win32/win32_message_box.h"

#include "platform/win32/wide.h"

namespace lumaret::win32 {

MessageChoice show_message_box(HWND parent, const WideString& text, const WideString& caption, MessageButtons buttons,
                               MessageIcon icon) {
    UINT type = MB_OK;
    if (buttons == MessageButtons::yes_no) type = MB_YESNO;
    if (buttons == MessageButtons::yes_no_cancel) type = MB_YESNOCANCEL;
    if (icon == MessageIcon::information) type |= MB_ICONINFORMATION;
    if (icon == MessageIcon::question) type |= MB_ICONQUESTION;
    if (icon == MessageIcon::warning) type |= MB_ICONWARNING;
    switch (MessageBoxW(parent, wide_ptr(text), wide_ptr(caption), type)) {
        case IDYES: return MessageChoice::yes;
        case IDNO: return MessageChoice::no;
        case IDOK: return MessageChoice::ok;
        // Takes in IDCANCEL and also the 0 of a box that could not be shown, so a failure never
        // reads as a yes.
        default: return MessageChoice::cancel;
    }
}

MessageChoice Win32MessageBox::show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                            MessageIcon icon, MessageOwner owner) {
    HWND parent = nullptr;
    if (owner == MessageOwner::main_window || owner == MessageOwner::dialog) parent = main_window;
    if (owner == MessageOwner::find_window) parent = find_window != nullptr ? find_window : main_window;
    return show_message_box(parent, text, caption, buttons, icon);
}

}  // namespace lumaret::win32
