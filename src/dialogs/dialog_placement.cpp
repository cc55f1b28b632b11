/*
 * Plain rectangle arithmetic: centring yields a rectangle that the clamp can then shift, and
 * neither function changes the size.
 */
#include "dialogs/dialog_placement.h"

namespace lumaret {

Rect centre_on_owner(const Rect& owner, Size size) {
    // An owner from 100 to 301 and a width of 51 give 100 + 100 - 25 = 175.
    const int left = owner.left + (owner.right - owner.left) / 2 - size.width / 2;
    const int top = owner.top + (owner.bottom - owner.top) / 2 - size.height / 2;
    return {left, top, left + size.width, top + size.height};
}

Rect keep_inside_work_area(const Rect& window, const Rect& work_area) {
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    int left = window.left;
    int top = window.top;
    if (left + width > work_area.right) left = work_area.right - width;
    if (top + height > work_area.bottom) top = work_area.bottom - height;
    // A 900-wide window in a work area from 0 to 800 has left = -100 by now and gets 0 here.
    if (left < work_area.left) left = work_area.left;
    if (top < work_area.top) top = work_area.top;
    return {left, top, left + width, top + height};
}

}  // namespace lumaret
