#include "tests/faults/fault_matrix.h"

#include "app/info_window/info_window.h"
#include "tests/app/shown_texts.h"
#include "tests/faults/faulty_answers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <array>
#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace velluno::test {

namespace {

// What the windows show once the faulted flow has settled: the point's
// failure (the empty results of a failed exchange, or a picture box without
// a picture), or what they show for a good answer.
enum class Outcome { failed, shown };

struct PointInfo {
    Point point;
    const char* name;
    const char* subject; // the status line's word for what failed
};

constexpr std::array kPoints{
    PointInfo{Point::homepage, "homepage", "查询"}, PointInfo{Point::avatar, "avatar", "下载头像"},
    PointInfo{Point::page, "page", "加载第 2 页"},  PointInfo{Point::detail, "detail", "打开歌曲"},
    PointInfo{Point::cover, "cover", "下载封面"},   PointInfo{Point::poll, "poll", "刷播放量"},
};

const PointInfo& at_point(Point point) {
    return kPoints[static_cast<std::size_t>(point)];
}

// Stand for the proxy's and the refusing port's "127.0.0.1:<port>" in the
// expected reasons.
constexpr auto kHostMark = "HOST";
constexpr auto kRefusingMark = "REFUSING";

// Faults of the exchange itself: they apply at every point, each failing it.
struct ExchangeFaultRow {
    Fault fault;
    const char* name;
    const char* reason;
};

constexpr std::array kExchangeFaults{
    ExchangeFaultRow{Fault::refused, "refused", "无法连接 HOST"},
    ExchangeFaultRow{Fault::never_answers, "never answers", "HOST 在 1 秒内没有答完"},
    ExchangeFaultRow{Fault::drips, "drips a byte a second", "HOST 在 1 秒内没有答完"},
    ExchangeFaultRow{Fault::closes_mid_body, "closes mid-body", "HOST 的回答中途断开"},
    ExchangeFaultRow{Fault::body_past_bound, "body past the bound",
                     "HOST 的回答超过 8388608 字节的上限"},
    ExchangeFaultRow{Fault::huge_header_line, "1 MiB header line",
                     "HOST 的回答头超过 102400 字节的上限"},
    ExchangeFaultRow{Fault::redirect_loop, "redirect loop", "HOST 转向次数过多"},
    ExchangeFaultRow{Fault::redirect_to_file, "redirect to file:", "被转向不支持的地址"},
    ExchangeFaultRow{Fault::redirect_to_gopher,
                     "redirect to gopher:", "被转向不支持的地址 127.0.0.1"},
};

// Faults of a text answer's content, for the points that get one. The
// homepage answer is unwrapped, recoded whole and parsed; the song-detail
// answer is searched as text, so it needs no envelope and takes a stray byte
// as one unknown character.
struct Effect {
    Outcome outcome;
    const char* reason; // empty: the status line stays empty
};

struct AnswerFaultRow {
    Fault fault;
    const char* name;
    Effect on_homepage; // the homepage and its later pages
    Effect on_song;     // the song's detail and the poll
};

constexpr auto kNotExpected = "回答不是预期的格式";
constexpr Effect kUnusable{Outcome::failed, kNotExpected};
constexpr Effect kUsable{Outcome::shown, ""};

constexpr std::array kAnswerFaults{
    AnswerFaultRow{Fault::invalid_utf8, "invalid UTF-8", kUnusable, kUsable},
    AnswerFaultRow{Fault::stray_gbk, "stray GBK bytes", kUnusable, kUsable},
    AnswerFaultRow{Fault::not_the_envelope, "not the envelope", kUnusable, kUsable},
    AnswerFaultRow{Fault::malformed_json, "malformed JSON", kUnusable, kUnusable},
    AnswerFaultRow{Fault::deep_nesting, "100,000-deep nesting", kUnusable, kUnusable},
    AnswerFaultRow{Fault::nul_bytes, "NUL bytes inside strings", kUnusable, kUnusable},
    AnswerFaultRow{Fault::escaped_nul, "escaped NUL inside strings", kUsable, kUsable},
};

struct NamedFault {
    Fault fault;
    const char* name;
};

// Pictures the picture boxes refuse: the exchange went well, so the status
// line stays empty, and the box stays without a picture.
constexpr std::array kPictureFaults{
    NamedFault{Fault::huge_png, "PNG of 100000 x 100000"},
    NamedFault{Fault::huge_jpeg, "JPEG of 65500 x 65500"},
    NamedFault{Fault::huge_gif_screen, "GIF with a 65535 x 511 screen"},
};

// Play addresses that neither play button may hand on.
constexpr std::array kPlayFaults{
    NamedFault{Fault::play_javascript, "javascript: play address"},
    NamedFault{Fault::play_file, "file: play address"},
    NamedFault{Fault::play_empty, "empty play address"},
    NamedFault{Fault::play_huge, "1 MiB play address"},
};

constexpr auto kHomepagePiece = "start=1&";
constexpr auto kPagePiece = "start=2&";
constexpr auto kDetailPiece = "kg_ugc_getdetail";
constexpr auto kAvatarPath = "/pictures/avatar/";
constexpr auto kCoverPath = "/pictures/cover/";

constexpr std::size_t kSingerSongs = 19;
constexpr int kPageSize = 8;
constexpr int kManySongs = 10'000;
constexpr int kManyComments = 50'000;
constexpr std::size_t kDeepNesting = 100'000;
constexpr std::size_t kMebibyte = 1024 * 1024;
constexpr int kHugeSide = 100'000;
constexpr int kLargestJpegSide = 65'500;
constexpr int kLargestGifSide = 65'535;
constexpr int kGifScreenHeight = 511;

// The bounds while a fault is in force: short, so that the time-outs come
// quickly; the body bound below the answers of the big lists, so those
// still arrive.
constexpr TransferBounds kFaultBounds{.connect_timeout = 1s,
                                      .total_timeout = 1s,
                                      .max_body_bytes = 8 * kMebibyte,
                                      .max_header_bytes = 256 * 1024};
constexpr std::size_t kPastTheBodyBound = 8 * kMebibyte + 1024;
constexpr auto kDripPeriod = 1s;
// A faulted flow makes at most two exchanges (an answer and its picture), and
// the poll waits one (shortened) period for its tick; beyond that only the
// sanitizers' slowness. The program's own bounds are 30 s per exchange.
constexpr int kSettleLimitMs = 8000;
// The big lists are read and shown after their exchange; under the
// sanitizers that takes seconds, as does reading past the body bound.
constexpr int kLongReadLimitMs = 30000;
// The program's own bound on a whole exchange.
constexpr auto kLongReadBound = 30s;

QStringList end_row(const char* text) {
    return {QString(), QString::fromUtf8(text), QString()};
}

// Stands in for the user's default programs while the play buttons are tried.
class AddressCatcher final : public QObject {
    Q_OBJECT

public:
    AddressCatcher() {
        for (const char* scheme : kSchemes) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "catch_address");
        }
    }
    ~AddressCatcher() override {
        for (const char* scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    AddressCatcher(const AddressCatcher&) = delete;
    AddressCatcher& operator=(const AddressCatcher&) = delete;

    qsizetype caught() const { return m_caught; }

public slots:
    void catch_address(const QUrl&) { ++m_caught; }

private:
    static constexpr std::array kSchemes{"http", "https", "file", "javascript"};
    qsizetype m_caught = 0;
};

// What the request lines of the point's requests hold.
const char* piece_of(Point point) {
    switch (point) {
    case Point::homepage:
        return kHomepagePiece;
    case Point::avatar:
        return kAvatarPath;
    case Point::page:
        return kPagePiece;
    case Point::detail:
    case Point::poll:
        return kDetailPiece;
    case Point::cover:
        return kCoverPath;
    }
    return "";
}

bool is_picture_point(Point point) {
    return point == Point::avatar || point == Point::cover;
}

bool is_play_fault(Fault fault) {
    return fault == Fault::play_javascript || fault == Fault::play_file ||
           fault == Fault::play_empty || fault == Fault::play_huge;
}

bool is_big_list(Fault fault) {
    return fault == Fault::many_songs || fault == Fault::many_comments;
}

// Faults whose answers keep coming until they are read in full or past the
// body bound: however slowly a sanitizer lets them be read, no time bound may
// end them first.
bool is_long_read(Fault fault) {
    return is_big_list(fault) || fault == Fault::body_past_bound;
}

TransferBounds bounds_for(Fault fault) {
    TransferBounds bounds = kFaultBounds;
    if (is_long_read(fault)) {
        bounds.total_timeout = kLongReadBound;
    }
    return bounds;
}

} // namespace

FaultMatrix::FaultMatrix() = default;
FaultMatrix::~FaultMatrix() = default;

void FaultMatrix::init_test_case() {
    m_service = std::make_unique<LoopbackService>();
    QVERIFY2(m_service->running(), "the stand-in service did not start");
    m_refusing = std::make_unique<RefusingPort>();
    QVERIFY(m_refusing->bound());
    m_notice_answerer = std::make_unique<NoticeAnswerer>();
    m_singer = singer_with_songs(kSingerSongs);
    QVERIFY(m_singer != nullptr);
    while (m_song_row < kPageSize &&
           m_singer->songs[static_cast<std::size_t>(m_song_row)].comments.size() < 2) {
        ++m_song_row;
    }
    QVERIFY2(m_song_row < kPageSize, "no song with comments on the first page");
}

void FaultMatrix::init() {
    m_proxy = std::make_unique<LatchedProxy>(m_service->hosts().cgi_host);
    QVERIFY(m_proxy->listening());
    m_window = std::make_unique<MainWindow>(m_proxy->hosts());
    set_poll_period(*m_window, kShortPollPeriod);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes before the proxy, which lets every open connection go.
void FaultMatrix::cleanup() {
    m_window.reset();
    QTRY_VERIFY(open_info_window() == nullptr);
    m_fault_bounds.reset();
    m_proxy.reset();
}

void add_fault_rows(std::initializer_list<Point> points) {
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("status"); // empty: the line stays empty
    QTest::addColumn<int>("rows");       // rows of the list the point fills; -1: the sample's

    const auto row = [](Fault fault, const char* fault_name, Point point, Outcome outcome,
                        const char* reason, int rows = -1) {
        const PointInfo& at = at_point(point);
        const QString status = *reason == '\0'
                                   ? QString()
                                   : QString::fromUtf8(at.subject) + QStringLiteral("失败：") +
                                         QString::fromUtf8(reason);
        QTest::addRow("%s at %s", fault_name, at.name)
            << static_cast<int>(point) << static_cast<int>(fault) << static_cast<int>(outcome)
            << status << rows;
    };

    for (const Point point : points) {
        for (const ExchangeFaultRow& fault : kExchangeFaults) {
            const bool refused_picture = fault.fault == Fault::refused && is_picture_point(point);
            row(fault.fault, fault.name, point, Outcome::failed,
                refused_picture ? "无法连接 REFUSING" : fault.reason);
        }
        if (is_picture_point(point)) {
            for (const NamedFault& fault : kPictureFaults) {
                row(fault.fault, fault.name, point, Outcome::failed, "");
            }
            // The part that came is shown, the rest grey, as web browsers do.
            row(Fault::truncated_jpeg, "truncated JPEG", point, Outcome::shown, "");
            continue;
        }
        const bool song_answer = point == Point::detail || point == Point::poll;
        for (const AnswerFaultRow& fault : kAnswerFaults) {
            const Effect effect = song_answer ? fault.on_song : fault.on_homepage;
            row(fault.fault, fault.name, point, effect.outcome, effect.reason);
        }
    }
    for (const Point point : points) {
        switch (point) {
        case Point::homepage:
            row(Fault::many_songs, "10,000 songs", point, Outcome::shown, "", kManySongs + 1);
            break;
        case Point::page:
            row(Fault::many_songs, "10,000 songs", point, Outcome::shown, "",
                kPageSize + kManySongs + 1);
            break;
        case Point::detail:
            for (const NamedFault& fault : kPlayFaults) {
                row(fault.fault, fault.name, point, Outcome::shown, "");
            }
            row(Fault::many_comments, "50,000 comments", point, Outcome::shown, "", kManyComments);
            break;
        case Point::poll:
            row(Fault::many_comments, "50,000 comments", point, Outcome::shown, "");
            break;
        case Point::avatar:
        case Point::cover:
            break;
        }
    }
}

void FaultMatrix::run_row() {
    QFETCH(int, point);
    QFETCH(int, fault);
    QFETCH(int, outcome);
    QFETCH(QString, status);
    QFETCH(int, rows);
    const auto at = static_cast<Point>(point);
    const auto what = static_cast<Fault>(fault);

    prepare(at);
    if (QTest::currentTestFailed()) {
        return;
    }
    m_fault_bounds.emplace(bounds_for(what));
    arm(what, at);
    act_and_settle(at, is_long_read(what) ? kLongReadLimitMs : kSettleLimitMs);
    if (QTest::currentTestFailed()) {
        return;
    }

    QCOMPARE(this->status(), expected_status(status));
    if (static_cast<Outcome>(outcome) == Outcome::failed) {
        check_failed(at);
    } else {
        check_shown(at, rows);
    }
    if (is_play_fault(what)) {
        check_play_buttons_refuse();
    }
}

// The poll starts from the song the detail points open, so that a failed
// tick keeps the count that opening it left: none yet.
void FaultMatrix::prepare(Point point) {
    if (point == Point::homepage || point == Point::avatar) {
        return;
    }
    query_homepage(*m_window, homepage_address(m_singer->uid));
    if (point == Point::poll) {
        QTableView& list = song_list();
        click_at(list, row_point(list, m_song_row));
        m_count_before = label("标签3").text();
    }
}

void FaultMatrix::arm(Fault fault, Point point) {
    const std::string piece = piece_of(point);
    switch (fault) {
    case Fault::refused:
        if (!is_picture_point(point)) {
            m_proxy->refuse_connections();
            return;
        }
        {
            // The picture's address, as the answer names it, leads to a port that refuses.
            const std::string path = point == Point::avatar ? kAvatarPath : kCoverPath;
            const std::string from = m_proxy->host() + path;
            const std::string to = m_refusing->host() + path;
            rewrite_body(point == Point::avatar ? Point::homepage : Point::detail,
                         [from, to](const std::string& body) {
                             std::string edited = body;
                             edited.replace(body.find(from), from.size(), to);
                             return edited;
                         });
        }
        return;
    case Fault::never_answers:
        m_proxy->reply_with(piece, {}, true);
        return;
    case Fault::drips:
        m_proxy->reply_from_service(
            piece, [](const std::string&, const std::string& answer) { return answer; },
            kDripPeriod);
        return;
    case Fault::closes_mid_body:
        rewrite(point,
                [](const std::string&, const std::string& answer) { return cut_mid_body(answer); });
        return;
    case Fault::body_past_bound:
        m_proxy->reply_with(piece, answer_of_length(kPastTheBodyBound));
        return;
    case Fault::huge_header_line:
        rewrite(point, [](const std::string&, const std::string& answer) {
            return with_long_header_line(answer, kMebibyte);
        });
        return;
    case Fault::redirect_loop:
        rewrite(point, [](const std::string& line, const std::string&) {
            return redirect_to(target_of(line));
        });
        return;
    case Fault::redirect_to_file:
        m_proxy->reply_with(piece, redirect_to("file:///etc/passwd"));
        return;
    case Fault::redirect_to_gopher:
        m_proxy->reply_with(piece, redirect_to("gopher://127.0.0.1/x"));
        return;
    case Fault::huge_png:
    case Fault::huge_jpeg:
    case Fault::huge_gif_screen:
    case Fault::truncated_jpeg:
        arm_picture_fault(fault, point);
        return;
    case Fault::play_javascript:
    case Fault::play_file:
    case Fault::play_empty:
    case Fault::play_huge:
        arm_play_address(fault);
        return;
    default:
        arm_text_fault(fault, point);
        return;
    }
}

void FaultMatrix::arm_text_fault(Fault fault, Point point) {
    const bool homepage_answer = point == Point::homepage || point == Point::page;
    // A string the window shows: the nickname on the card, a song's title in
    // the list, the song's name in the info window.
    const std::string marker = point == Point::homepage ? "\"nickname\":\""
                               : point == Point::page   ? "\"title\":\""
                                                        : "\"song_name\":\"";
    std::function<std::string(const std::string&)> edit;
    switch (fault) {
    case Fault::invalid_utf8:
        edit = [marker](const std::string& body) {
            return inserted_after(body, marker, "\xC3\x28\xFF\xFE");
        };
        break;
    case Fault::stray_gbk: // "你好" in GBK
        edit = [marker](const std::string& body) {
            return inserted_after(body, marker, "\xC4\xE3\xBA\xC3");
        };
        break;
    case Fault::nul_bytes:
        edit = [marker](const std::string& body) {
            return inserted_after(body, marker, std::string_view("a\0b", 3));
        };
        break;
    case Fault::escaped_nul:
        edit = [marker](const std::string& body) {
            return inserted_after(body, marker, "a\\u0000b");
        };
        break;
    case Fault::not_the_envelope:
        edit = &without_envelope;
        break;
    case Fault::malformed_json:
        edit = &without_last_brace;
        break;
    case Fault::deep_nesting:
        edit = [homepage_answer](const std::string& body) {
            return homepage_answer ? with_array(body, "ugclist", nested_arrays(kDeepNesting))
                                   : with_raw_value(body, "play_num", nested_arrays(kDeepNesting));
        };
        break;
    case Fault::many_songs:
        edit = [](const std::string& body) {
            return with_array(body, "ugclist", song_array(kManySongs));
        };
        break;
    case Fault::many_comments:
        edit = [](const std::string& body) {
            return with_array(body, "comments", comment_array(kManyComments));
        };
        break;
    default:
        QFAIL("not a fault of the answer's text");
    }
    rewrite_body(point, std::move(edit));
}

void FaultMatrix::arm_picture_fault(Fault fault, Point point) {
    const std::string piece = piece_of(point);
    switch (fault) {
    case Fault::huge_png:
        m_proxy->reply_with(piece, answer_with("image/png", png_declaring(kHugeSide, kHugeSide)));
        return;
    case Fault::huge_jpeg:
        m_proxy->reply_with(
            piece, answer_with("image/jpeg", jpeg_declaring(kLargestJpegSide, kLargestJpegSide)));
        return;
    case Fault::huge_gif_screen:
        m_proxy->reply_with(
            piece, answer_with("image/gif", gif_with_screen(kLargestGifSide, kGifScreenHeight)));
        return;
    case Fault::truncated_jpeg:
        m_proxy->reply_with(piece, answer_with("image/jpeg", truncated_jpeg()));
        return;
    default:
        QFAIL("not a fault of a picture");
    }
}

// The detail answer writes the address as JSON does, "/" as "\/".
void FaultMatrix::arm_play_address(Fault fault) {
    const std::string address =
        fault == Fault::play_javascript ? "javascript:alert(1)"
        : fault == Fault::play_file     ? "file:\\/\\/\\/etc\\/passwd"
        : fault == Fault::play_empty
            ? ""
            : "http:\\/\\/" + m_refusing->host() + "\\/" + std::string(kMebibyte, 'a');
    rewrite_body(Point::detail, [address](const std::string& body) {
        return with_text_value(body, "playurl", address);
    });
}

void FaultMatrix::act_and_settle(Point point, int limit_ms) {
    QTableView& list = song_list();
    switch (point) {
    case Point::homepage:
    case Point::avatar:
        start_query(*m_window, homepage_address(m_singer->uid));
        break;
    case Point::page:
        double_click_without_waiting(list, row_point(list, row_count(list) - 1));
        break;
    case Point::detail:
    case Point::cover:
        click_without_waiting(list, row_point(list, m_song_row));
        break;
    case Point::poll: {
        // A tick has ended once it told of a failure or wrote a count.
        QTest::mouseClick(find_control<QPushButton>(*m_window, "按钮2"), Qt::LeftButton);
        const QLabel& count = label("标签3");
        QVERIFY2(
            QTest::qWaitFor(
                [this, &count] { return !status().isEmpty() || count.text() != m_count_before; },
                limit_ms),
            "no tick came to an end within the bounds");
        break;
    }
    }
    QVERIFY2(QTest::qWaitFor([this] { return !m_window->is_waiting(); }, limit_ms),
             "the flow did not settle within the bounds");
}

void FaultMatrix::check_failed(Point point) {
    switch (point) {
    case Point::homepage:
        QCOMPARE(label("标签2").text(), QString::fromUtf8(kEmptyCard));
        QVERIFY(label("图片框1").pixmap().isNull());
        QCOMPARE(shown_rows(song_list()), Rows{end_row(kNoSongs)});
        return;
    case Point::avatar:
        QVERIFY(label("图片框1").pixmap().isNull());
        check_first_page(-1);
        return;
    case Point::page:
        // The page that could not be had is offered again.
        QCOMPARE(row_count(song_list()), kPageSize + 1);
        QCOMPARE(shown_rows(song_list()).constLast(), end_row(kLoadMore));
        return;
    case Point::detail: {
        const InfoWindow* info = open_info_window();
        QVERIFY(info != nullptr);
        QCOMPARE(info->name_label()->text(), QString::fromUtf8(kNameCaption));
        QCOMPARE(info->introduction_label()->text(), QString::fromUtf8(kIntroductionCaption));
        QVERIFY(info->cover_box()->pixmap().isNull());
        const Rows no_comment{{QString(), QString::fromUtf8(kNoCommentHint)}};
        QCOMPARE(shown_rows(*info->comment_list()), no_comment);
        return;
    }
    case Point::cover:
        check_song_fields(-1);
        QVERIFY(open_info_window()->cover_box()->pixmap().isNull());
        return;
    case Point::poll:
        QCOMPARE(label("标签3").text(), m_count_before);
        QVERIFY(find_control<QTimer>(*m_window, "时钟1")->isActive());
        return;
    }
}

void FaultMatrix::check_shown(Point point, int rows) {
    switch (point) {
    case Point::homepage:
    case Point::avatar:
        check_first_page(rows);
        QVERIFY(!label("图片框1").pixmap().isNull());
        return;
    case Point::page:
        QCOMPARE(row_count(song_list()), rows < 0 ? 2 * kPageSize + 1 : rows);
        QCOMPARE(shown_rows(song_list()).constLast(), end_row(kLoadMore));
        return;
    case Point::detail:
    case Point::cover:
        check_song_fields(rows);
        QVERIFY(!open_info_window()->cover_box()->pixmap().isNull());
        return;
    case Point::poll: {
        const QString count = label("标签3").text();
        QVERIFY(count != m_count_before);
        QVERIFY(count.mid(QString::fromUtf8(kPlayCountCaption).size()).toInt() > 0);
        QVERIFY(find_control<QTimer>(*m_window, "时钟1")->isActive());
        return;
    }
    }
}

// The card of the sample singer and a first page of `rows` rows (-1: the
// sample's eight songs and the end row).
void FaultMatrix::check_first_page(int rows) {
    QVERIFY(label("标签2").text().contains(QString::fromStdString(m_singer->uid)));
    const int expected_rows = rows < 0 ? kPageSize + 1 : rows;
    QCOMPARE(row_count(song_list()), expected_rows);
    QCOMPARE(shown_rows(song_list()).constLast(), end_row(kLoadMore));
    QCOMPARE(shown_cell(song_list(), expected_rows - 2, 0), QString::number(expected_rows - 1));
}

// The song's name and `rows` comments (-1: the sample song's).
void FaultMatrix::check_song_fields(int rows) {
    const InfoWindow* info = open_info_window();
    QVERIFY(info != nullptr);
    QVERIFY(info->name_label()->text().contains(QString::fromStdString(song().title)));
    QCOMPARE(info->comment_list()->rowCount(),
             rows < 0 ? std::ssize(song().comments) : qsizetype{rows});
}

// Neither button hands the address on: the player gets no source, and no
// program is asked to open it.
void FaultMatrix::check_play_buttons_refuse() {
    const AddressCatcher catcher;
    InfoWindow* info = open_info_window();
    QVERIFY(info != nullptr);
    QTest::mouseClick(info->play_button(), Qt::LeftButton);
    QTest::mouseClick(info->browser_button(), Qt::LeftButton);
    const auto* player = info->findChild<QMediaPlayer*>();
    const bool played = player != nullptr && !player->source().isEmpty();
    QVERIFY2(!played && catcher.caught() == 0, "the address was handed on");
}

void FaultMatrix::rewrite(Point point, LatchedProxy::Rewrite edit) {
    m_proxy->reply_from_service(piece_of(point), std::move(edit));
}

void FaultMatrix::rewrite_body(Point point, std::function<std::string(const std::string&)> edit) {
    rewrite(point, [edit = std::move(edit)](const std::string&, const std::string& answer) {
        return with_body(answer, edit(body_of(answer)));
    });
}

QString FaultMatrix::status() const {
    return label("标签5").text();
}

QString FaultMatrix::expected_status(const QString& status) const {
    return QString(status)
        .replace(QLatin1String(kRefusingMark), QString::fromStdString(m_refusing->host()))
        .replace(QLatin1String(kHostMark), QString::fromStdString(m_proxy->host()));
}

QLabel& FaultMatrix::label(const char* name) const {
    return *find_control<QLabel>(*m_window, name);
}

QTableView& FaultMatrix::song_list() const {
    return *find_control<QTableView>(*m_window, "超级列表框1");
}

const demo::SampleSong& FaultMatrix::song() const {
    return m_singer->songs[static_cast<std::size_t>(m_song_row)];
}

} // namespace velluno::test

#include "fault_matrix.moc"
