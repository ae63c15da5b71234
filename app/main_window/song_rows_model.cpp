/*
 * Holds the song list's rows as three-text arrays in one vector and tells attached views of each
 * change through Qt's insert, remove and reset notices. Reads outside the rows give empty text.
 */
#include "app/main_window/song_rows_model.h"

#include <iterator>

namespace velluno {

namespace {

bool is_column(int column) {
    return column >= 0 && column < kSongColumnCount;
}

} // namespace

SongRowsModel::SongRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int SongRowsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invisible root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SongRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSongColumnCount;
}

// The texts are shown, and read by assistive technology, as they are.
QVariant SongRowsModel::data(const QModelIndex& index, int role) const {
    // Only display text is served. checkIndex turns away indexes out of range or from another
    // model before cell reads them.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    return cell(index.row(), index.column());
}

QVariant SongRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !is_column(section)) {
        // Other orientations, roles and sections get the base class's defaults.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return m_headers[static_cast<std::size_t>(section)];
}

bool SongRowsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                  int role) {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        !is_column(section)) {
        return false;
    }
    m_headers[static_cast<std::size_t>(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void SongRowsModel::append_rows(std::vector<SongRow> rows) {
    // An empty batch returns here, because an insertion from row n to n - 1 is no valid range.
    if (rows.empty()) {
        return;
    }
    const int first = rowCount();
    // With nine rows held and three appended, views are told of rows 9 to 11 before the vector
    // grows.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
    endInsertRows();
}

void SongRowsModel::remove_row(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

std::vector<SongRow> SongRowsModel::take_all_rows() {
    beginResetModel();
    std::vector<SongRow> rows = std::move(m_rows);
    // A moved-from vector is only valid but unspecified, so clearing it makes the model surely
    // empty before the reset ends.
    m_rows.clear();
    endResetModel();
    return rows;
}

QString SongRowsModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || !is_column(column)) {
        return {};
    }
    return m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

} // namespace velluno
