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

SongListView::SongListView(QWidget* parent) : QTableView(parent), m_rows(new SongRowsModel(this)) {
    setModel(m_rows);
}

void SongListView::append_rows(std::vector<SongRow> rows) {
    m_rows->append_rows(std::move(rows));
}

int SongListView::row_count() const {
    return m_rows->rowCount();
}

Text SongListView::cell_text(int row, int column) const {
    return text_from_display(m_rows->cell(row, column));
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
    selectionModel()->setCurrentIndex(m_rows->index(row, 0), QItemSelectionModel::NoUpdate);
}

void SongListView::delete_row(int row) {
    m_rows->remove_row(row);
}

std::vector<SongRow> SongListView::take_all_rows() {
    return m_rows->take_all_rows();
}

void SongListView::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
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
    QTableView::mouseDoubleClickEvent(event);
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
    QTableView::mouseMoveEvent(event);
}

// The keyboard may stand on a row without selecting it (as when the list has
// just taken the focus): the row it acts on is the one the user sees framed.
void SongListView::keyPressEvent(QKeyEvent* event) {
    if (!is_activation_key(*event)) {
        QTableView::keyPressEvent(event);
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
