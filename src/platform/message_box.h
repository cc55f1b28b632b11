// Modal message boxes.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

enum class MessageButtons { ok, yes_no, yes_no_cancel };
enum class MessageIcon { none, information, question, warning };
// Who owns the box: none, the main window, the find window when it exists, or
// the modal dialog that shows it.
enum class MessageOwner { none, main_window, find_window, dialog };
enum class MessageChoice { ok, yes, no, cancel };

class MessageBoxPort {
public:
    virtual ~MessageBoxPort() = default;
    virtual MessageChoice show_message(const WideString& text, const WideString& caption, MessageButtons buttons,
                                       MessageIcon icon, MessageOwner owner) = 0;
    // The default system sound.
    virtual void beep() = 0;
    // The window that has the keyboard focus, to give it back after a box.
    virtual std::intptr_t focused_window() = 0;
    virtual void restore_focus(std::intptr_t window) = 0;
};

}  // namespace lumaret
