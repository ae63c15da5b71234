#pragma once

#include <QPoint>

#include <functional>

class QAbstractItemView;

namespace velluno {

// What to do when a row's context menu is asked for: `row` is 0-based, `at`
// where on the screen the menu opens.
using RowMenuRequest = std::function<void(int row, QPoint at)>;

// Calls `request` when the user asks for a context menu on a row of `list`:
// a right click on the row, or the Menu key on the row the keyboard stands on
// (the menu then opens over that row). Nothing is asked off the rows.
void on_row_context_menu(QAbstractItemView& list, RowMenuRequest request);

} // namespace velluno
