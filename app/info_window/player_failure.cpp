/*
 * Turns the reason a recording did not play into the sentence shown in the strip's state label.
 * player_failure_of lifts whichever alternative a fetch failure holds into the wider PlayerFailure
 * variant. player_failure_text words answer failures through the shared failure_text. Every other
 * alternative goes through reason, which picks a wording per kind and fills kFailedBecause with
 * the playback label. Not-found HTTP answers name the host and status, and missing decoders name
 * the format and the package that decodes it.
 */
#include "app/info_window/player_failure.h"

#include "app/texts/failure_text.h"
#include "app/texts/playback_texts.h"
#include "app/texts/status_texts.h"

namespace velluno {

namespace {

using namespace playback_texts;

// HTTP 404 and 410 both get the not-found wording, with the host and status.
constexpr long kNotFoundStatus = 404;
constexpr long kGoneStatus = 410;

// The Debian packages whose GStreamer elements decode each format.
constexpr auto kLibavPackage = "gstreamer1.0-libav";
constexpr auto kGoodPluginsPackage = "gstreamer1.0-plugins-good";
constexpr auto kBasePluginsPackage = "gstreamer1.0-plugins-base";

// A format's display name and the package whose elements decode it. Both are null for an unknown
// format.
struct FormatDecoder {
    const char* format;
    const char* package;
};

FormatDecoder decoder_of(RecordingFormat format) {
    switch (format) {
    case RecordingFormat::mp4:
        return {kMp4Format, kLibavPackage};
    case RecordingFormat::mp3:
        return {kMp3Format, kGoodPluginsPackage};
    case RecordingFormat::ogg_vorbis:
        return {kOggVorbisFormat, kBasePluginsPackage};
    case RecordingFormat::wav:
        return {kWavFormat, kGoodPluginsPackage};
    case RecordingFormat::unknown:
        break;
    }
    // Only reached for an unknown format. decoder_reason then says the recording cannot be decoded
    // and names no package.
    return {nullptr, nullptr};
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool is_not_found(const ExchangeFailure& failure) {
    return failure.kind == ExchangeFailureKind::http_status &&
           (failure.status == kNotFoundStatus || failure.status == kGoneStatus);
}

QString exchange_reason(const ExchangeFailure& failure) {
    if (is_not_found(failure)) {
        return text(kNotFound).arg(QString::fromStdString(failure.host),
                                   QString::number(failure.status));
    }
    // Every other exchange failure keeps the shared wording of failure_reason.
    return failure_reason(failure);
}

QString decoder_reason(const NoDecoder& failure) {
    const FormatDecoder decoder = decoder_of(failure.format);
    if (decoder.format == nullptr) {
        return text(kUndecodable);
    }
    return text(kNoDecoder).arg(text(decoder.format), text(decoder.package));
}

QString reason(const PlayerFailure& failure) {
    if (const auto* exchange = std::get_if<ExchangeFailure>(&failure)) {
        return exchange_reason(*exchange);
    }
    if (const auto* decoder = std::get_if<NoDecoder>(&failure)) {
        return decoder_reason(*decoder);
    }
    if (std::holds_alternative<NoSoundDevice>(failure)) {
        return text(kNoSoundDevice);
    }
    if (std::holds_alternative<NoRecording>(failure)) {
        return text(kNoRecording);
    }
    // Only NotWebAddress is left here. AnswerFailure never reaches reason because
    // player_failure_text handles it first.
    return text(kNotWebAddress);
}

} // namespace

PlayerFailure player_failure_of(const FetchFailure& failure) {
    // The generic lambda builds a PlayerFailure from whichever alternative the fetch failure
    // holds, so each FetchFailure alternative must also be a PlayerFailure alternative.
    return std::visit([](const auto& cause) { return PlayerFailure{cause}; }, failure);
}

QString player_failure_text(const PlayerFailure& failure) {
    // An answer of no use is worded as for every other exchange.
    if (const auto* answer = std::get_if<AnswerFailure>(&failure)) {
        return failure_text(text(kPlayback), FetchFailure{*answer});
    }
    return text(status_texts::kFailedBecause).arg(text(kPlayback), reason(failure));
}

} // namespace velluno
