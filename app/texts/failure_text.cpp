/*
 * Words that the status line shows for a failed fetch. failure_text singles out a cancelled
 * exchange first, and otherwise picks the reason by which alternative the failure holds. Exchange
 * failures name the host, plus the bound for timeouts and size limits. Answer failures name the
 * service's refusal code, with its message when one was given. The reason is then set beside the
 * subject in the failed-because text.
 */
#include "app/texts/failure_text.h"

#include "app/reading/display_text.h"
#include "app/texts/status_texts.h"

namespace velluno {

namespace {

using namespace status_texts;

constexpr double kMillisPerSecond = 1000.0;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString seconds(std::chrono::milliseconds bound) {
    // The bound is shown in seconds, so 2500 ms reads as 2.5.
    return QString::number(static_cast<double>(bound.count()) / kMillisPerSecond);
}

// An address with no host (a redirect to "file:///…") names none, and leaves
// no space behind where the host would stand.
QString with_host(const char* utf8, const ExchangeFailure& failure) {
    return text(utf8).arg(QString::fromStdString(failure.host)).trimmed();
}

QString answer_reason(const AnswerFailure& failure) {
    switch (failure.kind) {
    case AnswerFailureKind::no_uid:
        return text(kNoUid);
    case AnswerFailureKind::not_expected:
        return text(kNotExpected);
    case AnswerFailureKind::unreadable:
        return text(kUnreadable);
    case AnswerFailureKind::refused:
        // A refusal breaks out of the switch to the code and message texts below.
        break;
    }
    // Without a message from the service, only the code is shown.
    if (failure.message.empty()) {
        return text(kRefused).arg(display_text(failure.code));
    }
    return text(kRefusedWithMessage).arg(display_text(failure.message), display_text(failure.code));
}

bool is_cancelled(const FetchFailure& what) {
    const auto* failure = std::get_if<ExchangeFailure>(&what);
    return failure != nullptr && failure->kind == ExchangeFailureKind::cancelled;
}

} // namespace

QString failure_reason(const ExchangeFailure& failure) {
    switch (failure.kind) {
    case ExchangeFailureKind::unusable_address:
        return text(kUnusableAddress);
    case ExchangeFailureKind::host_not_found:
        return with_host(kHostNotFound, failure);
    case ExchangeFailureKind::connect_failed:
        return with_host(kConnectFailed, failure);
    case ExchangeFailureKind::connect_timeout:
        // with_host has already filled %1 with the host, so the seconds go into the next
        // placeholder.
        return with_host(kConnectTimeout, failure).arg(seconds(failure.time_bound));
    case ExchangeFailureKind::exchange_timeout:
        return with_host(kExchangeTimeout, failure).arg(seconds(failure.time_bound));
    case ExchangeFailureKind::stalled:
        return with_host(kStalled, failure).arg(seconds(failure.time_bound));
    case ExchangeFailureKind::no_answer:
        return with_host(kNoAnswer, failure);
    case ExchangeFailureKind::cut_off:
        return with_host(kCutOff, failure);
    case ExchangeFailureKind::body_too_large:
        // The size bound is set as a plain number into the placeholder after the host.
        return with_host(kBodyTooLarge, failure).arg(failure.size_bound);
    case ExchangeFailureKind::headers_too_large:
        return with_host(kHeadersTooLarge, failure).arg(failure.size_bound);
    case ExchangeFailureKind::too_many_redirects:
        return with_host(kTooManyRedirects, failure);
    case ExchangeFailureKind::redirect_refused:
        return with_host(kRedirectRefused, failure);
    case ExchangeFailureKind::tls_failed:
        return with_host(kTlsFailed, failure);
    case ExchangeFailureKind::http_status:
        // The HTTP status code fills the placeholder after the host.
        return with_host(kHttpStatus, failure).arg(failure.status);
    case ExchangeFailureKind::cancelled:
    // These kinds show the general network error; failure_text handles cancelled before it calls
    // this function.
    case ExchangeFailureKind::other:
        break;
    }
    return text(kNetworkError);
}

QString failure_text(const QString& subject, const FetchFailure& what) {
    // Cancelled is checked first, so it reads as cancelled rather than as a failure with a reason.
    if (is_cancelled(what)) {
        return text(kCancelled).arg(subject);
    }
    const QString reason = std::visit(
        [](const auto& cause) {
            // Both branches return QString, so std::visit has a single result type.
            if constexpr (std::is_same_v<std::decay_t<decltype(cause)>, ExchangeFailure>) {
                return failure_reason(cause);
            } else {
                return answer_reason(cause);
            }
        },
        what);
    return text(kFailedBecause).arg(subject, reason);
}

} // namespace velluno
