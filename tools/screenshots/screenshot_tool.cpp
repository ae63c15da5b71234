// Renders the program's windows after a sample session against the stand-in
// service, one PNG file per picture, into the folder named on the command line.

#include "app/info_window/info_window.h"
#include "app/main_window/main_window.h"
#include "app/texts/control_names.h"
#include "tests/app/app_test_support.h"
#include "tools/demo-service/sample_singers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <cstdio>

namespace {

using velluno::InfoWindow;
using velluno::MainWindow;
using velluno::ServiceHosts;
using velluno::test::LoopbackService;
using velluno::test::NoticeAnswerer;

// Without a CJK family the offscreen platform may draw no Chinese at all.
constexpr auto kFontFamily = "Noto Sans CJK SC";
constexpr auto kMainWindowFile = "main-window.png";
constexpr auto kInfoWindowFile = "info-window.png";
constexpr auto kBothWindowsFile = "main-and-info-window.png";
// The third song of the sample singer has quotes in its name, which the info
// window shows decoded.
constexpr int kShownSongRow = 2;
constexpr auto kHomepagePath = "/personal?uid=";
constexpr std::size_t kFullPage = 8;

// The first sample singer with more than one page of songs shows paging too.
std::string sample_uid() {
    for (const auto& singer : velluno::demo::sample_singers()) {
        if (singer.songs.size() > kFullPage) {
            return singer.uid;
        }
    }
    return velluno::demo::sample_singers().front().uid;
}

QString sample_address(const ServiceHosts& hosts) {
    return QString::fromStdString("http://" + hosts.web_host + kHomepagePath + sample_uid());
}

// Types the address and presses 查询 as a user would; false when the query
// does not settle.
bool run_query(MainWindow& window, const QString& address) {
    velluno::test::start_query(window, address);
    return velluno::test::wait_until_settled(window);
}

// Clicks the song's row as a user would and answers the notice that the info
// window shows when it opens; nullptr when no info window opened.
InfoWindow* open_song(MainWindow& window, int row) {
    const NoticeAnswerer answerer;
    auto& list = *velluno::test::find_control<QAbstractItemView>(
        window, velluno::main_window_controls::kSongList);
    velluno::test::click_without_waiting(list, velluno::test::row_point(list, row));
    if (!velluno::test::wait_until_settled(window)) {
        return nullptr;
    }
    for (QWidget* top_level : QApplication::topLevelWidgets()) {
        if (auto* info = qobject_cast<InfoWindow*>(top_level)) {
            return info;
        }
    }
    return nullptr;
}

// Both windows where they stand on the screen, the gap between them left clear.
QPixmap side_by_side(QWidget& left, QWidget& right) {
    const QRect area = left.frameGeometry().united(right.frameGeometry());
    QPixmap picture(area.size());
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (QWidget* window : {&left, &right}) {
        painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    }
    return picture;
}

bool save(const QPixmap& picture, const QDir& folder, const char* file) {
    const QString path = folder.filePath(QString::fromUtf8(file));
    if (!picture.save(path)) {
        std::fprintf(stderr, "velluno-screenshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool save(QWidget& window, const QDir& folder, const char* file) {
    return save(window.grab(), folder, file);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2 || !QDir(arguments[1]).exists()) {
        std::fprintf(stderr, "usage: velluno-screenshot <existing output folder>\n");
        return 2;
    }
    QApplication::setFont(QFont(QString::fromUtf8(kFontFamily)));
    const QDir folder(arguments[1]);

    const LoopbackService service;
    if (!service.running()) {
        std::fprintf(stderr, "velluno-screenshot: the stand-in service did not start\n");
        return 1;
    }
    const ServiceHosts hosts = service.hosts();

    MainWindow main_window(hosts);
    main_window.show();
    if (!run_query(main_window, sample_address(hosts))) {
        std::fprintf(stderr, "velluno-screenshot: the query did not settle\n");
        return 1;
    }
    if (!save(main_window, folder, kMainWindowFile)) {
        return 1;
    }
    InfoWindow* info_window = open_song(main_window, kShownSongRow);
    if (info_window == nullptr) {
        std::fprintf(stderr, "velluno-screenshot: the info window did not open\n");
        return 1;
    }
    const bool saved = save(*info_window, folder, kInfoWindowFile) &&
                       save(side_by_side(main_window, *info_window), folder, kBothWindowsFile);
    return saved ? 0 : 1;
}
