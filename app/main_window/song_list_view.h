#pragma once

#include "app/main_window/song_rows_model.h"
#include "text/text_types.h"

#include <QTableView>

#include <vector>

namespace velluno {

// The main window's song list: a report list over a SongRowsModel, whose
// cells hold Text, with the click and double-click notifications of a report
// list view. Clicks anywhere
// in the item area count, also below the last row; a click there leaves no row
// selected. Selection changes by keyboard are not clicks, and dragging with
// the left button held does not move the selection. Enter or Space acts on
// the row the keyboard stands on.
class SongListView final : public QTableView {
    Q_OBJECT

public:
    explicit SongListView(QWidget* parent = nullptr);

    // Appends the rows after the last one, their texts as shown; thousands of
    // rows cost about as much as one row each.
    void append_rows(std::vector<SongRow> rows);
    int row_count() const;
    // Empty text for a row or column that does not exist.
    Text cell_text(int row, int column) const;
    // The selected row, or -1 when no row is selected.
    int current_row() const;
    // Neither selected nor framed by the keyboard: no row at all.
    void clear_current_row();
    // The keyboard stands on the row, which stays as selected as it was.
    void frame_row(int row);
    void delete_row(int row);
    // Deletes every row and gives back their texts, as append_rows takes them.
    std::vector<SongRow> take_all_rows();

signals:
    // A left click in the item area, once the selection has followed it.
    void left_clicked();
    // A left double-click in the item area; its first click came before.
    void left_double_clicked();
    // Enter or Space, once the row the keyboard stands on is selected.
    void key_activated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SongRowsModel* m_rows;
    // Qt turns a double-click off the rows into a press; that is no new click.
    bool m_in_double_click = false;
};

} // namespace velluno
