#include "app/info_window/comment_list.h"

#include <QSignalBlocker>
#include <QTableWidget>

namespace velluno {

namespace {

constexpr auto kNoCommentHint = "可能还没人评论哦！";

constexpr int kCommenterColumn = 0;
constexpr int kCommentColumn = 1;

void append_row(QTableWidget& list, const QString& commenter, const QString& comment) {
    const int row = list.rowCount();
    list.insertRow(row);
    list.setItem(row, kCommenterColumn, new QTableWidgetItem(commenter));
    list.setItem(row, kCommentColumn, new QTableWidgetItem(comment));
}

} // namespace

// One insertion for all rows, and no repainting until they are in: row by
// row, the list would lay itself out again after each one.
void show_comments(QTableWidget& list, const std::vector<CommentRow>& comments) {
    if (comments.empty()) {
        append_row(list, {}, QString::fromUtf8(kNoCommentHint));
        return;
    }
    const bool updates_were_enabled = list.updatesEnabled();
    list.setUpdatesEnabled(false);
    int row = list.rowCount();
    list.setRowCount(row + static_cast<int>(comments.size()));
    {
        // Told of each new cell, the view would work out where every one of
        // them stands; the new rows are new to it anyway, and it reads them
        // when it paints again.
        const QSignalBlocker quiet_model(list.model());
        for (const CommentRow& comment : comments) {
            list.setItem(row, kCommenterColumn, new QTableWidgetItem(comment.commenter));
            list.setItem(row, kCommentColumn, new QTableWidgetItem(comment.comment));
            ++row;
        }
    }
    list.setUpdatesEnabled(updates_were_enabled);
    list.viewport()->update();
}

void fill_comment_list(QTableWidget& list, std::string_view song_json) {
    show_comments(list, read_comments(song_json));
}

} // namespace velluno
