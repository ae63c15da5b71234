// The main window's song list as a view over one vector of rows: a page of
// any size goes in with its end row in one insertion, and its cells read
// back through the model as they were written.

#include "app/main_window/song_list_view.h"
#include "app/main_window/song_pages.h"
#include "app/reading/display_text.h"

#include <QSignalSpy>
#include <QTest>

namespace velluno {
namespace {

SongPage page_of(int songs) {
    SongPage page;
    page.count = songs;
    for (int song = 0; song < songs; ++song) {
        page.songs.push_back(ListedSong{QStringLiteral("歌曲 %1").arg(song),
                                        QStringLiteral("http://web/play.html?s=%1").arg(song)});
    }
    return page;
}

} // namespace

class SongListViewTest final : public QObject {
    Q_OBJECT

private slots:
    void pageAndEndRowGoInAsOneInsertion_data();
    void pageAndEndRowGoInAsOneInsertion();
    void cellsOffTheRowsReadEmpty_data();
    void cellsOffTheRowsReadEmpty();
};

void SongListViewTest::pageAndEndRowGoInAsOneInsertion_data() {
    QTest::addColumn<int>("songs");
    QTest::newRow("no songs") << 0;
    QTest::newRow("a page of eight") << 8;
    QTest::newRow("ten thousand") << 10000;
}

// Row by row, the view would lay itself out again after each one.
void SongListViewTest::pageAndEndRowGoInAsOneInsertion() {
    QFETCH(int, songs);
    SongListView list;
    const QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);

    show_first_page(list, page_of(songs));

    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.front().at(1).toInt(), 0);
    QCOMPARE(inserted.front().at(2).toInt(), songs);
    QCOMPARE(list.model()->rowCount(), songs + 1);
    QCOMPARE(list.model()->index(songs, 1).data().toString(),
             songs >= 8 ? QStringLiteral("加载更多") : QStringLiteral("没有数据了"));
}

void SongListViewTest::cellsOffTheRowsReadEmpty_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("no current row") << -1 << 2;
    QTest::newRow("past the end row") << 9 << 1;
    QTest::newRow("past the last column") << 0 << 3;
    QTest::newRow("before the first column") << 0 << -1;
}

void SongListViewTest::cellsOffTheRowsReadEmpty() {
    QFETCH(int, row);
    QFETCH(int, column);
    SongListView list;
    show_first_page(list, page_of(8));

    QVERIFY(list.cell_text(row, column).empty());
    QVERIFY(list.cell_text(0, 1) == text_from_display(QStringLiteral("歌曲 0")));
}

} // namespace velluno

QTEST_MAIN(velluno::SongListViewTest)
#include "song_list_view_test.moc"
