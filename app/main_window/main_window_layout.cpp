#include "app/main_window/main_window_layout.h"

#include "app/main_window/play_count_chart.h"
#include "app/main_window/profile_card_label.h"
#include "app/main_window/song_list_view.h"
#include "app/main_window/status_line.h"
#include "app/texts/control_names.h"
#include "app/texts/field_captions.h"
#include "app/widgets/window_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace velluno {

namespace {

// The window was drawn as 449 × 446 pixels outside, frame included; its client
// area holds every visible control (the song list reaches 444 × 416). The
// status line below the list makes it taller by its own height, and leaves
// every other control where it was.
constexpr QRect kStatusLinePlace{4, 418, 440, 22};
constexpr QSize kOuterSize{449, 446 + kStatusLinePlace.height()};
// The play count's chart comes below the status line once polling starts,
// and the window grows by its height then; nothing above it moves.
constexpr QRect kChartPanelPlace{4, 444, 440, 220};
constexpr int kChartPanelGrowth = kChartPanelPlace.bottom() - kStatusLinePlace.bottom();

constexpr auto kAddressCaption = "主页:";
constexpr auto kQueryCaption = "查询";
constexpr auto kInitialCard =
    "UID:\r\n\r\n昵称:\r\n\r\n等级:\r\n\r\n等级名:\r\n\r\n年龄:\r\n\r\n粉丝:\r\n\r\n关注:\r\n\r\n";
constexpr auto kStartPollCaption = "刷播放量";
constexpr auto kStopPollCaption = "停止";
constexpr auto kPollHint = "温馨提示：刷播放量有IP限制，如果访问量一直没有变化请休息一个小时后再刷";

// What assistive technology reads for the controls whose text says too little;
// the count and the hint are read by their texts.
constexpr auto kAddressName = "主页地址";
constexpr auto kAddressDescription = "粘贴歌手的主页地址，按回车或“查询”查询";
constexpr auto kQueryDescription = "查询主页地址中歌手的资料和歌曲";
constexpr auto kAvatarName = "头像";
constexpr auto kProfileCardName = "个人资料";
constexpr auto kStartPollDescription = "每秒查询一次最近打开的歌曲的播放量";
constexpr auto kStopPollDescription = "停止刷播放量";
constexpr auto kPlayCountDescription = "最近打开的歌曲的播放量";
constexpr auto kSongListName = "歌曲列表";
constexpr auto kSongListDescription =
    "单击、回车或空格打开歌曲；在“加载更多”上双击、回车或空格加载下一页";

constexpr std::array kSongColumns{ListColumn{"序号", 50}, ListColumn{"标题", 150},
                                  ListColumn{"链接", 200}};
constexpr ReportListLook kSongListLook{
    .columns = kSongColumns, .selection = QAbstractItemView::SelectRows, .grid = true};

QLabel* add_profile_card(QWidget* window) {
    auto* card = add_control<ProfileCardLabel>(window, main_window_controls::kProfileCard,
                                               {291, 8, 144, 160});
    card->setText(QString::fromUtf8(kInitialCard));
    return card;
}

SongListView* add_song_list(QWidget* window) {
    auto* list =
        add_control<SongListView>(window, main_window_controls::kSongList, {4, 192, 440, 224});
    set_up_report_list(*list, kSongListLook);
    return list;
}

// The link box lies beyond the window's right edge; taking no focus, it can
// neither be tabbed into nor typed over.
QLineEdit* add_song_link_box(QWidget* window) {
    auto* box = add_control<QLineEdit>(window, main_window_controls::kSongLink, {752, 408, 80, 20});
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// A precise timer, so the first poll comes a full second after the start.
QTimer* add_poll_timer(QWidget* window) {
    auto* timer = new QTimer(window);
    timer->setObjectName(QString::fromUtf8(main_window_controls::kPollTimer));
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

// The poll's controls but the link box, which comes last.
PlayCountControls add_poll_controls(QWidget* window) {
    PlayCountControls controls{};
    controls.start_button = add_button(window, main_window_controls::kPollStartButton,
                                       {8, 96, 65, 36}, kStartPollCaption);
    controls.start_button->setEnabled(false);
    controls.stop_button = add_button(window, main_window_controls::kPollStopButton,
                                      {87, 96, 65, 36}, kStopPollCaption);
    controls.stop_button->setEnabled(false);
    controls.count_label = add_label(window, main_window_controls::kPlayCount, {24, 144, 112, 24},
                                     field_captions::kPlayCount);
    add_label(window, main_window_controls::kPollHint, {11, 168, 432, 24}, kPollHint);
    controls.timer = add_poll_timer(window);
    return controls;
}

// Hidden until the first 刷播放量, which shows it and makes the window taller.
PlayCountChart* add_chart_panel(QWidget* window, QPushButton* start_button) {
    auto* panel =
        add_control<PlayCountChart>(window, main_window_controls::kChartPanel, kChartPanelPlace);
    panel->hide();
    QObject::connect(start_button, &QPushButton::clicked, panel, [window, panel] {
        if (panel->isHidden()) {
            window->setFixedHeight(window->height() + kChartPanelGrowth);
            panel->show();
        }
    });
    return panel;
}

// The profile card adds its lines as its description. The link box, outside
// the window, is left out of what assistive technology sees.
void name_controls_for_assistive_technology(QWidget* window, const MainWindowControls& controls) {
    name_for_assistive_technology(controls.address_box, kAddressName, kAddressDescription);
    name_for_assistive_technology(controls.query_button, kQueryCaption, kQueryDescription);
    name_for_assistive_technology(controls.avatar, kAvatarName);
    name_for_assistive_technology(controls.profile_card, kProfileCardName);
    name_for_assistive_technology(controls.play_count.start_button, kStartPollCaption,
                                  kStartPollDescription);
    name_for_assistive_technology(controls.play_count.stop_button, kStopPollCaption,
                                  kStopPollDescription);
    controls.play_count.count_label->setAccessibleDescription(
        QString::fromUtf8(kPlayCountDescription));
    name_for_assistive_technology(controls.song_list, kSongListName, kSongListDescription);
    hide_outside_controls_from_assistive_technology(window);
}

} // namespace

MainWindowControls build_main_window_controls(QWidget* window) {
    size_window(window, kOuterSize);
    MainWindowControls controls;
    add_label(window, main_window_controls::kAddressCaption, {8, 8, 44, 28}, kAddressCaption);
    controls.address_box =
        add_control<QLineEdit>(window, main_window_controls::kAddressBox, {52, 12, 220, 20});
    controls.query_button =
        add_button(window, main_window_controls::kQueryButton, {8, 44, 144, 36}, kQueryCaption);
    controls.avatar =
        add_control<QLabel>(window, main_window_controls::kAvatar, {160, 48, 120, 120});
    controls.profile_card = add_profile_card(window);
    controls.play_count = add_poll_controls(window);
    controls.song_list = add_song_list(window);
    controls.song_link_box = add_song_link_box(window);
    controls.play_count.song_link = controls.song_link_box;
    controls.status_line =
        add_control<StatusLine>(window, main_window_controls::kStatusLine, kStatusLinePlace);
    controls.play_count.chart = add_chart_panel(window, controls.play_count.start_button);
    name_controls_for_assistive_technology(window, controls);
    return controls;
}

} // namespace velluno
