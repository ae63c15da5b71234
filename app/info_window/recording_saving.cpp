/*
 * Saves a song's recording to a file the user picks, showing a progress bar and a state line.
 * offer records which song can be saved. A click either cancels a running save or starts one. If
 * the address names no extension, the Content-Type is first probed on the ExchangeFlow worker;
 * then a path is asked for and the download streams there. The worker updates a shared
 * SaveProgress, which a timer polls to redraw the bar and text, and set_running switches the
 * single button between saving and cancelling. Results name the song when it is no longer the one
 * offered.
 */
#include "app/info_window/recording_saving.h"

#include "app/flow/exchange_flow.h"
#include "app/info_window/save_target.h"
#include "app/texts/control_names.h"
#include "app/texts/failure_text.h"
#include "app/texts/saving_texts.h"
#include "app/texts/status_texts.h"
#include "app/widgets/window_controls.h"
#include "net/streamed_download.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace velluno {

namespace {

using namespace saving_texts;

// The timer reads the worker's counters four times a second.
constexpr int kProgressTicksMs = 250;
// The bar's resolution: each of the 1000 steps is a tenth of a percent.
constexpr int kProgressSteps = 1000;
// Decimal megabytes: 2,500,000 bytes show as 2.5.
constexpr double kBytesPerMegabyte = 1'000'000.0;
constexpr double kMsPerSecond = 1000.0;

// The Content-Type of a recording whose address names no format; none when
// the server would not tell.
struct FormatProbe {
    std::optional<std::string> content_type;
    // learn_format's worker never sets this; it fills only the content type.
    std::optional<FetchFailure> failure;
};

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString megabytes(double bytes) {
    return QString::number(bytes / kBytesPerMegabyte, 'f', 1);
}

QString write_reason(const WriteFailure& failure) {
    const QString folder = QDir::toNativeSeparators(failure.folder);
    switch (failure.kind) {
    case WriteFailureKind::disk_full:
        return text(kDiskFull);
    case WriteFailureKind::no_permission:
        return text(kNoPermission).arg(folder);
    case WriteFailureKind::folder_gone:
        return text(kFolderGone).arg(folder);
    case WriteFailureKind::too_large:
        return text(kTooLarge);
    case WriteFailureKind::incomplete:
        // The two arg calls fill in the received and expected counts in turn.
        return text(kIncomplete).arg(failure.received).arg(failure.expected);
    case WriteFailureKind::write_failed:
        break;
    }
    // write_failed, and any kind not listed above, shows the raw detail.
    return text(kWriteFailed).arg(failure.detail);
}

QString save_failure_text(const SaveFailure& failure) {
    if (const auto* fetch = std::get_if<FetchFailure>(&failure)) {
        return failure_text(text(kSaving), *fetch);
    }
    return text(status_texts::kFailedBecause)
        .arg(text(kSaving), write_reason(std::get<WriteFailure>(failure)));
}

// Cancelling is worded as a cancelled fetch, in the same way as other fetch failures of the save.
QString cancelled_text() {
    return failure_text(text(kSaving),
                        FetchFailure{failure_of_kind(ExchangeFailureKind::cancelled)});
}

// The save dialog, asking before it replaces a file, with a filter for the
// recording's own extension when it has one.
QString ask_for_target(QWidget* window, const QString& suggested_path) {
    const QString extension = QFileInfo(suggested_path).suffix();
    QStringList filters;
    // An address with no extension offers only the any-file filter.
    if (!extension.isEmpty()) {
        filters << text(kRecordingFilter).arg(QStringLiteral(".") + extension);
    }
    filters << text(kAnyFileFilter);
    // Qt separates filters with ";;". An empty path comes back when the user cancels.
    return QFileDialog::getSaveFileName(window, text(kDialogCaption), suggested_path,
                                        filters.join(QStringLiteral(";;")));
}

} // namespace

// Beside the volume, the button, with the progress bar left of it while a
// save runs; below the state sentence, a row of its own for the save's state
// and 打开所在文件夹.
RecordingSaving::RecordingSaving(QWidget* window, int top)
    : QObject(window), m_window(window),
      m_button(add_button(window, info_window_controls::kSaveRecording, {251, top, 84, 24}, kSave)),
      m_progress_bar(add_control<QProgressBar>(window, info_window_controls::kSaveProgress,
                                               {155, top + 4, 92, 16})),
      m_state(add_label(window, info_window_controls::kSaveState, {7, top + 54, 240, 36}, "")),
      m_open_folder(add_button(window, info_window_controls::kOpenFolder, {251, top + 60, 84, 24},
                               kOpenFolder)),
      m_flow(new ExchangeFlow(this)), m_choose_target([window](const QString& suggested) {
          return ask_for_target(window, suggested);
      }) {
    // Disabled until offer gives a song that has an address.
    m_button->setEnabled(false);
    m_progress_bar->setTextVisible(false);
    m_progress_bar->hide();
    m_state->setWordWrap(true);
    m_open_folder->hide();
    name_for_assistive_technology(m_button, kSave, kSaveDescription);
    name_for_assistive_technology(m_progress_bar, kProgressName);
    name_for_assistive_technology(m_state, kStateName);
    m_progress_ticks.setInterval(kProgressTicksMs);
    connect(&m_progress_ticks, &QTimer::timeout, this, &RecordingSaving::show_progress);
    connect(m_button, &QPushButton::clicked, this, &RecordingSaving::save_clicked);
    connect(m_open_folder, &QPushButton::clicked, this, &RecordingSaving::open_folder);
}

// The flow, a child, goes after this: it stops the save and waits for its
// worker, which drops the temporary file.
RecordingSaving::~RecordingSaving() = default;

void RecordingSaving::offer(const QString& song_name, const std::optional<QUrl>& address) {
    // An offer with no address clears the previous one, so the button cannot save a song no longer
    // shown.
    m_offered.reset();
    if (address) {
        m_offered = Song{.name = song_name, .address = *address};
    }
    // While a save runs, the button is its cancel and stays enabled; set_running applies the offer
    // when the save ends.
    if (!running()) {
        m_button->setEnabled(m_offered.has_value());
    }
}

bool RecordingSaving::running() const {
    return m_flow->running();
}

bool RecordingSaving::cancel() {
    // Returns false when nothing was running, which lets save_clicked go on to start a save.
    if (!m_flow->cancel()) {
        return false;
    }
    set_running(false);
    set_state(cancelled_text());
    emit finished();
    return true;
}

void RecordingSaving::choose_target_with(TargetChooser chooser) {
    m_choose_target = std::move(chooser);
}

void RecordingSaving::save_clicked() {
    // A click during a save only cancels it. With no song offered, nothing starts.
    if (cancel() || !m_offered) {
        return;
    }
    // Copied so that a new offer during the probe or the dialog does not change which song is
    // saved.
    const Song song = *m_offered;
    const QString extension = recording_extension(song.address);
    if (extension.isEmpty()) {
        learn_format(song);
    } else {
        ask_and_save(song, extension);
    }
}

// An address that names no format: its Content-Type tells the extension.
void RecordingSaving::learn_format(const Song& song) {
    m_saving = song;
    set_running(true);
    // A range of 0 to 0 shows the bar as busy, with no measure.
    m_progress_bar->setRange(0, 0);
    set_state(text(kLearningFormat));
    m_flow->start(
        [address = song.address.toEncoded().toStdString()](std::stop_token cancel) {
            return FormatProbe{.content_type = content_type_at(address, std::move(cancel)),
                               .failure = std::nullopt};
        },
        [this, song](const FormatProbe& probe) {
            set_running(false);
            set_state({});
            // The dialog opens whatever the probe found; a missing Content-Type is passed as empty
            // text.
            ask_and_save(song, recording_extension(song.address, probe.content_type.value_or("")));
        });
}

void RecordingSaving::ask_and_save(const Song& song, const QString& extension) {
    const QString suggested =
        QDir(starting_folder()).filePath(suggested_file_name(song.name, extension));
    // The chooser can be replaced through choose_target_with. An empty path means the user
    // declined, and nothing starts.
    const QString path = m_choose_target(suggested);
    if (!path.isEmpty()) {
        start_saving(song, path);
    }
}

void RecordingSaving::start_saving(const Song& song, const QString& path) {
    m_saving = song;
    // Made absolute so that the saved message and open_folder do not depend on the working
    // directory.
    m_path = QFileInfo(path).absoluteFilePath();
    // A new progress object for each save, shared with the worker, which updates its atomic
    // counters while the timer reads them.
    m_progress = std::make_shared<SaveProgress>();
    m_open_folder->hide();
    set_running(true);
    m_since_start.start();
    // Drawn once straight away so the line shows before the first tick.
    show_progress();
    m_progress_ticks.start();
    m_flow->start(
        [address = song.address.toEncoded().toStdString(), path = m_path,
         progress = m_progress](std::stop_token cancel) {
            return save_recording(address, path, progress, std::move(cancel));
        },
        [this](const RecordingSave& saved) { show_saved(saved); });
}

void RecordingSaving::show_saved(const RecordingSave& saved) {
    set_running(false);
    if (saved.failure) {
        set_state(for_song(save_failure_text(*saved.failure)));
    } else {
        set_state(for_song(text(kSavedTo).arg(QDir::toNativeSeparators(m_path))));
        // The folder button shows only after a save that succeeded; start_saving hides it again.
        m_open_folder->show();
    }
    emit finished();
}

// Megabytes so far, of how many when the answer said, at the mean speed.
void RecordingSaving::show_progress() {
    // Example: 3,000,000 bytes of 12,000,000 after 2 seconds set the bar to 250 of 1000 and the
    // speed to 1.5.
    const auto received = static_cast<double>(m_progress->received.load());
    const std::int64_t length = m_progress->length.load();
    const double seconds = static_cast<double>(m_since_start.elapsed()) / kMsPerSecond;
    const QString speed = megabytes(seconds > 0 ? received / seconds : 0);
    if (length > 0) {
        m_progress_bar->setRange(0, kProgressSteps);
        m_progress_bar->setValue(
            static_cast<int>(received * kProgressSteps / static_cast<double>(length)));
        set_state(
            for_song(text(kSavedOfLength)
                         .arg(megabytes(received), megabytes(static_cast<double>(length)), speed)));
    } else {
        // With no length from the answer, the bar goes busy and only the bytes so far are shown.
        m_progress_bar->setRange(0, 0);
        set_state(for_song(text(kSavedSoFar).arg(megabytes(received), speed)));
    }
}

// While a save runs the button cancels it, and the bar shows.
void RecordingSaving::set_running(bool running) {
    // Read before the change, because disabling the focused button would leave focus nowhere;
    // focus then moves to the window.
    const bool had_focus = m_button->hasFocus();
    // The object name follows the button's current role, saving or cancelling.
    m_button->setObjectName(QString::fromUtf8(running ? info_window_controls::kCancelSave
                                                      : info_window_controls::kSaveRecording));
    m_button->setText(text(running ? kCancel : kSave));
    name_for_assistive_technology(m_button, running ? kCancel : kSave,
                                  running ? nullptr : kSaveDescription);
    // When idle, the button is enabled only while a song is offered.
    m_button->setEnabled(running || m_offered.has_value());
    m_progress_bar->setVisible(running);
    if (!running) {
        m_progress_ticks.stop();
    }
    if (had_focus && !m_button->isEnabled()) {
        m_window->setFocus();
    }
}

void RecordingSaving::set_state(const QString& state) {
    m_state->setText(state);
    m_state->setToolTip(state);
}

// A save for a song no longer shown names its song.
QString RecordingSaving::for_song(const QString& state) const {
    // Both the address and the name must match the current offer; otherwise the sentence is
    // prefixed with the saved song's name.
    if (m_offered && m_offered->address == m_saving.address && m_offered->name == m_saving.name) {
        return state;
    }
    return text(kForSong).arg(m_saving.name, state);
}

void RecordingSaving::open_folder() const {
    // Opens the folder holding the saved file, not the file itself.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_path).absolutePath()));
}

} // namespace velluno
