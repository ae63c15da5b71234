#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace velluno {

// The info window's left edge lies this far right of the main window's, which
// leaves a narrow gap between the two windows.
inline constexpr int kInfoWindowOffset = 460;

// Where the info window's outer top-left corner goes, given the main window's
// outer rectangle, the info window's outer size and the available area of the
// main window's screen: beside the main window on the right, at the same top,
// when it fits the area; else on the left with the same gap; else moved into
// the area, on whichever side fits across (the right one when neither does).
QPoint info_window_place(QRect main_window, QSize info_window, QRect available_area);

} // namespace velluno
