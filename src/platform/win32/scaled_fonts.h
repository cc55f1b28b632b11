// One font at each DPI the program's windows are shown at, scaled from a font
// made for the system's DPI, so that a control on a display of another scale
// keeps the size it has on the main display.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "platform/win32/handles.h"

namespace lumaret::win32 {

class ScaledFonts {
public:
    // Takes `base`, a font for `base_dpi`, in place of the earlier one; the
    // earlier fonts are deleted, so no control may still hold one.
    void reset(const LOGFONTW& base, int base_dpi);
    // Deletes every font.
    void clear();

    // The font for `dpi`, made on first use and kept until the next reset,
    // since the controls given it keep drawing with it. The base font when
    // the scaled one cannot be made; null before the first reset.
    HFONT at(int dpi);
    HFONT base() const { return static_cast<HFONT>(base_.get()); }

private:
    LOGFONTW logfont_{};
    int base_dpi_ = 0;
    GdiObject base_;
    std::vector<std::pair<int, GdiObject>> scaled_;
};

}  // namespace lumaret::win32
