#include "app/main_window/song_list_view.h"

#include "app/reading/display_text.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace velluno {

namespace {

bool is_activation_key(const QKeyEvent& event) {
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return plain && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
                     event.key() == Qt::Key_Space);
}

} // namespace

SongListView::SongListView(QWidget* parent) : QTableWidget(parent) {}

int SongListView::append_row() {
    const int row = rowCount();
    insertRow(row);
    return row;
}

// One insertion for all rows, and no repainting until they are in: row by
// row, the list would lay itself out again after each one.
void SongListView::append_rows(const std::vector<QStringList>& rows) {
    if (rows.empty()) {
        return;
    }
    const bool updates_were_enabled = updatesEnabled();
    setUpdatesEnabled(false);
    int row = rowCount();
    setRowCount(row + static_cast<int>(rows.size()));
    for (const QStringList& cells : rows) {
        for (qsizetype column = 0; column < cells.size(); ++column) {
            setItem(row, static_cast<int>(column), new QTableWidgetItem(cells[column]));
        }
        ++row;
    }
    setUpdatesEnabled(updates_were_enabled);
}

void SongListView::set_cell(int row, int column, const Text& text) {
    setItem(row, column, new QTableWidgetItem(display_text(text)));
}

Text SongListView::cell_text(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell == nullptr ? Text() : text_from_display(cell->text());
}

int SongListView::current_row() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SongListView::clear_current_row() {
    clearSelection();
    setCurrentIndex(QModelIndex());
}

void SongListView::frame_row(int row) {
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
}

void SongListView::delete_row(int row) {
    removeRow(row);
}

void SongListView::delete_all_rows() {
    setRowCount(0);
}

std::vector<QStringList> SongListView::take_all_rows() {
    std::vector<QStringList> rows(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        QStringList& cells = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < columnCount(); ++column) {
            const QTableWidgetItem* cell = item(row, column);
            cells.append(cell == nullptr ? QString() : cell->text());
        }
    }
    delete_all_rows();
    return rows;
}

void SongListView::mousePressEvent(QMouseEvent* event) {
    QTableWidget::mousePressEvent(event);
    if (m_in_double_click || event->button() != Qt::LeftButton) {
        return;
    }
    if (!indexAt(event->position().toPoint()).isValid()) {
        clearSelection();
    }
    emit left_clicked();
}

void SongListView::mouseDoubleClickEvent(QMouseEvent* event) {
    m_in_double_click = true;
    QTableWidget::mouseDoubleClickEvent(event);
    m_in_double_click = false;
    if (event->button() == Qt::LeftButton) {
        emit left_double_clicked();
    }
}

// The song is opened on the press. Dragging with the button held would move
// the selection to another row than the one whose link was taken.
void SongListView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    QTableWidget::mouseMoveEvent(event);
}

// The keyboard may stand on a row without selecting it (as when the list has
// just taken the focus): the row it acts on is the one the user sees framed.
void SongListView::keyPressEvent(QKeyEvent* event) {
    if (!is_activation_key(*event)) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const QModelIndex current = currentIndex();
    if (current.isValid() && current_row() != current.row()) {
        selectRow(current.row());
    }
    emit key_activated();
}

} // namespace velluno
