#pragma once

// The floor of a query's window: stock Qt widgets showing the same texts as
// the program's main window (a card, the avatar and the song rows, the list a
// QTableView over one vector of rows), filled from answers that raw libcurl
// fetched and nlohmann::json read. Nothing of the program's own is used, so
// what the program takes beyond it is the program's.

#include <QAbstractTableModel>
#include <QLabel>
#include <QTableView>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

namespace velluno::bench {

// Rows of three texts each, in one vector.
class FloorRows final : public QAbstractTableModel {
public:
    using Row = std::array<QString, 3>;

    void replace_rows(std::vector<Row> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> m_rows;
};

class FloorWindow final {
public:
    FloorWindow();

    // Fills the card, the avatar and the rows from a homepage answer (its
    // callback_0(...) envelope included) and the avatar's bytes, as the
    // program's window shows them: the rows' number, title and share link
    // on `web_host`, and the end row.
    void show(const std::string& answer, const std::string& avatar, const std::string& web_host);
    int rows() const { return m_rows.rowCount(); }

private:
    QWidget m_window;
    QLabel* m_avatar;
    QLabel* m_card;
    QTableView* m_list;
    FloorRows m_rows;
};

} // namespace velluno::bench
