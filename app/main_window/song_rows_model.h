#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

namespace velluno {

// The song list's columns: the row's number, the title and the share link.
enum SongColumn : int { number_column = 0, title_column = 1, link_column = 2 };
inline constexpr int kSongColumnCount = 3;

// One row of the song list, its texts as shown, by column.
using SongRow = std::array<QString, kSongColumnCount>;

// The song list's rows, held in one vector: appending thousands of rows
// costs one insertion and one notice to the view, and a row takes no more
// than its three texts. Headers are set once by the view that shows them.
class SongRowsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SongRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    void append_rows(std::vector<SongRow> rows);
    void remove_row(int row);
    // Every row goes; their texts come back, as append_rows takes them.
    std::vector<SongRow> take_all_rows();
    // Empty text for a row or column that does not exist.
    QString cell(int row, int column) const;

private:
    std::vector<SongRow> m_rows;
    std::array<QString, kSongColumnCount> m_headers;
};

} // namespace velluno
