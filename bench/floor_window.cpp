/*
 * Builds a fixed-size Qt window with an avatar label, a card label and a table whose model,
 * FloorRows, holds rows of three strings. FloorWindow::show takes a homepage answer wrapped in
 * callback_0(...), parses the inner text with nlohmann::json without exceptions, and turns each
 * data.ugclist entry into a numbered row with a share link. It then adds one end row and swaps the
 * rows in through a model reset. Last, it fills the card from the same data object and decodes the
 * avatar bytes into the picture.
 */
#include "bench/floor_window.h"

#include <QHeaderView>
#include <QImage>
#include <QPixmap>

#include <nlohmann/json.hpp>

namespace velluno::bench {

namespace {

// Must match the three texts of FloorRows::Row and the sizes of kHeaders and kWidths, which are
// indexed by column.
constexpr int kColumns = 3;
constexpr std::array kHeaders{"序号", "标题", "链接"};
constexpr std::array kWidths{50, 150, 200};
constexpr std::string_view kOpen = "callback_0(";
// With at least this many songs the end row offers to load more; with fewer it says there is no
// more data.
constexpr int kSongsPerPage = 8;

// A missing key gives an empty text. A string gives its content without quotes, and any other
// value gives its JSON text, so a level of 5 shows as "5".
QString text_of(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return {};
    }
    return found->is_string() ? QString::fromStdString(found->get<std::string>())
                              : QString::fromStdString(found->dump());
}

QString card_text(const nlohmann::json& data) {
    // A missing info member falls back to an empty object, so the age line stays empty instead of
    // failing.
    const nlohmann::json info = data.value("info", nlohmann::json::object());
    return QStringLiteral("UID:%1\r\n\r\n昵称:%2\r\n\r\n等级:%3\r\n\r\n等级名:%4\r\n\r\n年龄:%5"
                          "\r\n\r\n粉丝:%6\r\n\r\n关注:%7\r\n\r\n")
        .arg(text_of(data, "kge_uid"), text_of(data, "nickname"), text_of(data, "level"),
             text_of(data, "levelname"), text_of(info, "age"), text_of(data, "follower"),
             text_of(data, "following"));
}

} // namespace

void FloorRows::replace_rows(std::vector<Row> rows) {
    // The reset brackets the swap so an attached view drops every old row and index before asking
    // again.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int FloorRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int FloorRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant FloorRows::data(const QModelIndex& index, int role) const {
    // Only display text is served, so other roles such as alignment or colour fall back to the
    // view's defaults.
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return m_rows[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
}

QVariant FloorRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= kColumns) {
        return {};
    }
    return QString::fromUtf8(kHeaders[static_cast<std::size_t>(section)]);
}

// The sizes, font and list look of the program's main window.
FloorWindow::FloorWindow()
    : m_avatar(new QLabel(&m_window)), m_card(new QLabel(&m_window)),
      m_list(new QTableView(&m_window)) {
    QFont font = m_window.font();
    font.setPixelSize(12);
    m_window.setFont(font);
    m_window.setFixedSize(445, 444);
    m_avatar->setGeometry(160, 48, 120, 120);
    m_avatar->setScaledContents(true);
    m_card->setGeometry(291, 8, 144, 160);
    m_list->setGeometry(4, 192, 440, 224);
    m_list->setModel(&m_rows);
    for (int column = 0; column < kColumns; ++column) {
        m_list->setColumnWidth(column, kWidths[static_cast<std::size_t>(column)]);
    }
    m_list->verticalHeader()->hide();
    // Rows are as tall as one line of the window's 12-pixel font plus 6 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setWordWrap(false);
    m_window.show();
}

void FloorWindow::show(const std::string& answer, const std::string& avatar,
                       const std::string& web_host) {
    // The payload is taken from the first "callback_0(" to the last ')'. For
    // callback_0({"data":{}}) the text parsed is {"data":{}}.
    const std::size_t begin = answer.find(kOpen);
    const std::size_t end = answer.rfind(')');
    // With exceptions off, malformed JSON yields a discarded value, which is not an object, so a
    // bad answer flows on as an empty list.
    const nlohmann::json document =
        begin == std::string::npos || end == std::string::npos || end < begin
            ? nlohmann::json()
            : nlohmann::json::parse(answer.substr(begin + kOpen.size(), end - begin - kOpen.size()),
                                    nullptr, false);
    const nlohmann::json data =
        document.is_object() ? document.value("data", nlohmann::json::object()) : nlohmann::json();
    const nlohmann::json songs =
        data.is_object() ? data.value("ugclist", nlohmann::json::array()) : nlohmann::json::array();
    std::vector<FloorRows::Row> rows;
    // One slot more than the songs, for the end row.
    rows.reserve(songs.size() + 1);
    const QString link_start =
        QStringLiteral("http://%1/play.html?s=").arg(QString::fromStdString(web_host));
    for (const nlohmann::json& song : songs) {
        // The number is taken before the push, so rows count from 1.
        rows.push_back({QString::number(rows.size() + 1), text_of(song, "title"),
                        link_start + text_of(song, "shareid")});
    }
    // The end row is always added, so even an empty or malformed answer leaves one row.
    rows.push_back({QString(),
                    QString::fromUtf8(songs.size() >= kSongsPerPage ? "加载更多" : "没有数据了"),
                    QString()});
    m_rows.replace_rows(std::move(rows));
    m_card->setText(data.is_object() ? card_text(data) : QString());
    // Bytes that do not decode give a null image, so the avatar shows nothing.
    m_avatar->setPixmap(QPixmap::fromImage(QImage::fromData(
        reinterpret_cast<const uchar*>(avatar.data()), static_cast<int>(avatar.size()))));
}

} // namespace velluno::bench
