#include "app/info_window/info_window_placement.h"

#include <algorithm>

namespace velluno {

namespace {

bool fits_across(int left, int width, QRect area) {
    return left >= area.left() && left + width <= area.left() + area.width();
}

// The nearest place to `wanted` where the window lies inside the area; a
// window larger than the area keeps its top-left corner in it, so its caption
// bar can still be reached.
QPoint moved_inside(QPoint wanted, QSize window, QRect area) {
    const int right_most = std::max(area.left(), area.left() + area.width() - window.width());
    const int bottom_most = std::max(area.top(), area.top() + area.height() - window.height());
    return {std::clamp(wanted.x(), area.left(), right_most),
            std::clamp(wanted.y(), area.top(), bottom_most)};
}

} // namespace

QPoint info_window_place(QRect main_window, QSize info_window, QRect available_area) {
    const int gap = kInfoWindowOffset - main_window.width();
    const QPoint right_side(main_window.left() + kInfoWindowOffset, main_window.top());
    const QPoint left_side(main_window.left() - gap - info_window.width(), main_window.top());
    for (const QPoint side : {right_side, left_side}) {
        if (available_area.contains(QRect(side, info_window))) {
            return side;
        }
    }
    const bool left_fits_across =
        !fits_across(right_side.x(), info_window.width(), available_area) &&
        fits_across(left_side.x(), info_window.width(), available_area);
    return moved_inside(left_fits_across ? left_side : right_side, info_window, available_area);
}

} // namespace velluno
