// The user's preferences, with the values a first run starts from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace lumaret {

inline constexpr std::int32_t unset_coordinate = INT32_MIN;

// A colour as the settings file keeps it: each component a full integer,
// stored as read; whoever draws with it takes the low 8 bits.
struct SettingsColour {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;

    SettingsColour() = default;
    SettingsColour(std::int32_t r, std::int32_t g, std::int32_t b) : r(r), g(g), b(b) {}
    SettingsColour(Rgb colour) : r(colour.r), g(colour.g), b(colour.b) {}
    operator Rgb() const {
        return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    }
    friend bool operator==(const SettingsColour&, const SettingsColour&) = default;
};

struct Settings {
    std::int32_t x = unset_coordinate;  // main window placement while in its normal state
    std::int32_t y = unset_coordinate;
    std::int32_t wide = unset_coordinate;
    std::int32_t high = unset_coordinate;
    SettingsColour background{0, 0, 128};  // keys background_r, background_g, background_b
    SettingsColour foreground{192, 192, 192};
    SettingsColour selected_background{255, 255, 255};
    SettingsColour selected_foreground{0, 0, 0};
    std::int32_t tab_size = 4;     // 1 .. 256
    std::int32_t insert_mode = 1;  // 1 insert, 0 overwrite
    std::int32_t clipboard_ring_size = 20;
    std::int32_t view_white_space = 0;
    std::int32_t select_all_bring_into_view = 0;
    std::int32_t find_regex = 0;  // the find text is a regular expression
    WideString font_bitmap_filename;  // empty: the built-in font
    std::int32_t font_cp = 437;       // code page of typed and clipboard text; 0 = ANSI
    // 1: the recovery journals live beside the program, as on a stick it is
    // carried on; else in the user's local program data.
    std::int32_t portable = 0;
    std::int32_t zoom = 1;  // the glyph scale on top of the display's, 1 .. 8
    // 1: appends another program makes to the open file come in as they
    // happen.
    std::int32_t follow = 0;
    // The files last opened or saved, newest first, at most max_recent_files.
    std::vector<WideString> recent_files;

    friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr std::int32_t min_tab_size = 1;
inline constexpr std::int32_t max_tab_size = 256;
inline constexpr std::int32_t min_zoom = 1;
inline constexpr std::int32_t max_zoom = 8;
inline constexpr std::size_t max_recent_files = 9;

}  // namespace lumaret
