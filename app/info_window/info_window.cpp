#include "app/info_window/info_window.h"

#include "app/desktop_media/desktop_media_controls.h"
#include "app/info_window/playback_strip.h"
#include "app/info_window/recording_player.h"
#include "app/info_window/recording_saving.h"
#include "app/texts/control_names.h"
#include "app/texts/field_captions.h"
#include "app/texts/menu_texts.h"
#include "app/widgets/row_context_menu.h"
#include "app/widgets/window_controls.h"
#include "app/widgets/wrapped_label.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

#include <array>
#include <optional>

namespace velluno {

namespace {

constexpr auto kCaption = "信息窗口";
// Drawn as 343 × 446 pixels outside, frame included; the playback strip
// below the buttons, and the row of a save's state below it, make it taller,
// and nothing above it moves.
constexpr int kPlaybackStripTop = 418;
constexpr int kSaveRowTop = kPlaybackStripTop + 30; // the volume's row
constexpr int kSaveStateHeight = 40;
constexpr QSize kOuterSize{343, 446 + kPlaybackStripHeight + kSaveStateHeight};

constexpr auto kPlayCaption = "下载播放";
constexpr auto kBrowserCaption = "浏览器播放\r\n（WebKit引擎浏览器）";

// What assistive technology reads for the controls whose text says too little.
constexpr auto kCoverName = "封面";
constexpr auto kCommentsName = "评论列表";
constexpr auto kCommentsDescription = "听众的评论：评论人和内容";
constexpr auto kPlayDescription = "在本程序内播放这首歌";
constexpr auto kBrowserName = "浏览器播放";
constexpr auto kBrowserDescription = "在默认浏览器中打开这首歌的录音";

constexpr std::array kCommentColumns{ListColumn{"评论人", 100}, ListColumn{"内容", 220}};
constexpr int kCommentColumn = 1;
constexpr ReportListLook kCommentListLook{
    .columns = kCommentColumns, .selection = QAbstractItemView::SelectItems, .grid = false};

// Long song names and introductions wrap within their box, from its top, and
// end with an ellipsis where the box is full.
QLabel* add_wrapped_label(QWidget* window, const char* name, QRect place, const char* text) {
    auto* label = add_control<WrappedLabel>(window, name, place);
    label->setText(QString::fromUtf8(text));
    return label;
}

QLabel* add_cover_box(QWidget* window) {
    auto* box = add_control<QLabel>(window, info_window_controls::kCover, {129, 5, 200, 200});
    box->setScaledContents(true);
    return box;
}

QTableWidget* add_comment_list(QWidget* window) {
    auto* list =
        add_control<QTableWidget>(window, info_window_controls::kComments, {7, 220, 331, 136});
    set_up_report_list(*list, kCommentListLook);
    return list;
}

} // namespace

InfoWindow::InfoWindow() {
    size_window(this, kOuterSize);
    setWindowTitle(QString::fromUtf8(kCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the main window decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_name_label = add_wrapped_label(this, info_window_controls::kSongName, {3, 12, 120, 40},
                                     field_captions::kSongName);
    m_introduction_label = add_wrapped_label(this, info_window_controls::kIntroduction,
                                             {3, 53, 120, 152}, field_captions::kIntroduction);
    m_cover_box = add_cover_box(this);
    m_comment_list = add_comment_list(this);
    on_row_context_menu(*m_comment_list,
                        [this](int row, QPoint at) { offer_comment_menu(row, at); });
    m_play_button =
        add_button(this, info_window_controls::kPlayButton, {26, 364, 136, 48}, kPlayCaption);
    m_browser_button = add_button(this, info_window_controls::kBrowserButton, {186, 364, 136, 48},
                                  kBrowserCaption);
    const PlaybackStrip strip = add_playback_strip(this, kPlaybackStripTop);
    m_recording_player = new RecordingPlayer(this, strip);
    new DesktopMediaControls(m_recording_player, this);
    m_recording_saving = new RecordingSaving(this, kSaveRowTop);
    act_on_key(this, QKeySequence(Qt::Key_Escape), [this] { cancel_save_or_close(); });
    name_controls_for_assistive_technology();
    // The window has no control outside it; marked as the main window is, it
    // is read as a window, where a plain widget would read as a filler.
    hide_outside_controls_from_assistive_technology(this);
    // Tab runs down the window: the comments, the two buttons, then the strip.
    setTabOrder(m_comment_list, m_play_button);
    setTabOrder(m_play_button, m_browser_button);
    setTabOrder(m_browser_button, strip.play_pause);
    setTabOrder(strip.play_pause, strip.stop);
    setTabOrder(strip.stop, strip.progress);
    setTabOrder(strip.progress, strip.volume);
    setTabOrder(strip.volume, m_recording_saving->button());
    // The window opens with 下载播放 focused rather than the comment list,
    // which would frame its first cell as if the user had picked it.
    m_play_button->setFocus();
}

// The labels are read by their texts, the song's name and introduction.
void InfoWindow::name_controls_for_assistive_technology() {
    name_for_assistive_technology(m_cover_box, kCoverName);
    name_for_assistive_technology(m_comment_list, kCommentsName, kCommentsDescription);
    name_for_assistive_technology(m_play_button, kPlayCaption, kPlayDescription);
    // The caption's second line names the engine, and its line break would be read out.
    name_for_assistive_technology(m_browser_button, kBrowserName, kBrowserDescription);
}

void InfoWindow::cancel_save_or_close() {
    if (!m_recording_saving->cancel()) {
        close();
    }
}

void InfoWindow::show_loading() {
    m_name_label->setText(QString::fromUtf8(field_captions::kSongName));
    m_introduction_label->setText(QString::fromUtf8(field_captions::kIntroduction));
    m_cover_box->clear();
    m_comment_list->setRowCount(0);
    // No recording to save until the song's answer names one.
    m_recording_saving->offer({}, std::nullopt);
    set_loading(true);
}

// Disabled, the focused button gave the focus away; it takes it back.
void InfoWindow::show_loaded() {
    set_loading(false);
    if (focusWidget() == nullptr || !focusWidget()->isEnabled()) {
        m_play_button->setFocus();
    }
}

void InfoWindow::set_loading(bool loading) {
    const std::array<QWidget*, 6> song_controls{m_name_label,  m_introduction_label,
                                                m_cover_box,   m_comment_list,
                                                m_play_button, m_browser_button};
    for (QWidget* control : song_controls) {
        control->setEnabled(!loading);
    }
}

// 复制评论 puts the row's comment, its 内容, on the clipboard.
void InfoWindow::offer_comment_menu(int row, QPoint at) {
    const QTableWidgetItem* cell = m_comment_list->item(row, kCommentColumn);
    if (cell == nullptr || cell->text().isEmpty()) {
        return;
    }
    auto* menu = new QMenu(m_comment_list);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QString::fromUtf8(menu_texts::kCopyComment), menu,
                    [comment = cell->text()] { QGuiApplication::clipboard()->setText(comment); });
    menu->popup(at);
}

} // namespace velluno
