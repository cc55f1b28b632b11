// An invisible system caret kept where the drawn one is, so that magnifiers
// and screen readers can follow it. It is never shown.
#pragma once

#include "platform/types.h"

namespace lumaret {

class SystemCaretPort {
public:
    virtual ~SystemCaretPort() = default;

    virtual void create_system_caret(const Rect& caret) = 0;  // its size, at its top-left
    virtual void move_system_caret(int x, int y) = 0;
    virtual void destroy_system_caret() = 0;
};

}  // namespace lumaret
