/*
 * Turns the saved position and size into the rectangle the window opens with. The edges are added
 * up in wrapping 32-bit arithmetic, then measured and moved in 64 bits, so that those later steps
 * cannot overflow.
 */
#include "app/window_placement.h"

namespace lumaret {

Rect saved_window_rect(const Settings& settings) {
    // Wrapping arithmetic, as a half-saved rectangle has always combined.
    const auto add = [](std::int32_t a, std::int32_t b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    return {settings.x, settings.y, add(settings.x, settings.wide), add(settings.y, settings.high)};
}

WindowPlacement place_main_window(const Settings& settings, const Rect& work_area) {
    // Only four unset fields count as nothing saved; a partly set rectangle goes through the
    // arithmetic below.
    if (settings.x == unset_coordinate && settings.y == unset_coordinate && settings.wide == unset_coordinate &&
        settings.high == unset_coordinate) {
        return {work_area.left, work_area.top, unset_coordinate, unset_coordinate};
    }
    const Rect saved = saved_window_rect(settings);
    const std::int64_t width = static_cast<std::int64_t>(saved.right) - saved.left;
    const std::int64_t height = static_cast<std::int64_t>(saved.bottom) - saved.top;
    std::int64_t left = saved.left;
    std::int64_t top = saved.top;
    if (left + width > work_area.right) left = work_area.right - width;
    if (top + height > work_area.bottom) top = work_area.bottom - height;
    // Checked last so that left and top win: in a work area from 0 to 1000, a width of 1200 first
    // gives left -200, then 0.
    if (left < work_area.left) left = work_area.left;
    if (top < work_area.top) top = work_area.top;
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace lumaret
