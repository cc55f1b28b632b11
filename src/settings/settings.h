// The user's preferences, with the values a first run starts from.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

inline constexpr std::int32_t unset_coordinate = INT32_MIN;

struct Settings {
    std::int32_t x = unset_coordinate;  // main window placement while in its normal state
    std::int32_t y = unset_coordinate;
    std::int32_t wide = unset_coordinate;
    std::int32_t high = unset_coordinate;
    Rgb background{0, 0, 128};
    Rgb foreground{192, 192, 192};
    Rgb selected_background{255, 255, 255};
    Rgb selected_foreground{0, 0, 0};
    std::int32_t tab_size = 4;     // 1 .. 256
    std::int32_t insert_mode = 1;  // 1 insert, 0 overwrite
    std::int32_t clipboard_ring_size = 20;
    std::int32_t view_white_space = 0;
    std::int32_t select_all_bring_into_view = 0;
    WideString font_bitmap_filename;  // empty: the built-in font
    std::int32_t font_cp = 437;       // code page of typed and clipboard text; 0 = ANSI
};

}  // namespace lumaret
