/*
 * Produces the audio the service serves: WAV bytes built in memory for a per-song tune or a plain
 * tone, or the bytes of a tone recording read from Qt resources. Each WAV is a 44-byte RIFF
 * header, with sizes taken from the sample data, followed by little-endian 16-bit mono samples at
 * 22050 Hz. The tune's notes come from a pentatonic scale, chosen by reading stable_hash of the
 * shareid digit by digit in base 8.
 */
#include "tools/demo-service/recording.h"

#include "tools/demo-service/stable_hash.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velluno::demo {

namespace {

// Where the build puts the tone recordings among the service's resources.
constexpr auto kToneRecordings = ":/recordings/";
constexpr std::uint32_t kSampleRate = 22050;
constexpr std::uint16_t kChannels = 1;
constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint32_t kFormatChunkSize = 16;
constexpr int kNoteCount = 6;
constexpr double kNoteSeconds = 0.5; // six notes: three seconds in all
constexpr double kAttackSeconds = 0.02;
constexpr double kBaseFrequency = 220.0;
constexpr double kVolume = 0.3;
constexpr double kOvertoneShare = 0.3;
constexpr double kToneFrequency = 440.0;
// A pentatonic scale in semitones above the base: any tune drawn from it sounds tidy.
constexpr std::array kScale = {0, 2, 4, 7, 9, 12, 14, 16};

void append_u16(std::string& out, std::uint16_t value) {
    // Low byte first, because WAV fields are little-endian.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void append_u32(std::string& out, std::uint32_t value) {
    append_u16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    append_u16(out, static_cast<std::uint16_t>(value >> 16));
}

std::string wav_header(std::uint32_t data_size) {
    constexpr std::uint16_t block_align = kChannels * kBitsPerSample / 8;
    std::string header = "RIFF";
    // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus the data.
    append_u32(header, 36 + data_size);
    header += "WAVEfmt ";
    append_u32(header, kFormatChunkSize);
    append_u16(header, kPcmFormat);
    append_u16(header, kChannels);
    append_u32(header, kSampleRate);
    // The byte rate is 22050 * 2 = 44100.
    append_u32(header, kSampleRate * block_align);
    append_u16(header, block_align);
    append_u16(header, kBitsPerSample);
    header += "data";
    append_u32(header, data_size);
    return header;
}

// One sample of a plucked note: a quick rise, then a fade to silence at its end.
double note_sample(double frequency, double t) {
    // The envelope rises linearly over the first 0.02 s and falls linearly to 0 at 0.5 s. At t =
    // 0.01 it is 0.5 * 0.98 = 0.49.
    const double envelope = std::min(1.0, t / kAttackSeconds) * (1.0 - t / kNoteSeconds);
    const double phase = 2.0 * std::numbers::pi * frequency * t;
    // Dividing by 1.3 keeps the fundamental plus the octave overtone within -1 to 1.
    return envelope * (std::sin(phase) + kOvertoneShare * std::sin(2.0 * phase)) /
           (1.0 + kOvertoneShare);
}

void append_note(std::string& out, double frequency) {
    // Each note has 0.5 * 22050 = 11025 samples.
    const int samples = static_cast<int>(kNoteSeconds * kSampleRate);
    for (int i = 0; i < samples; ++i) {
        const double value = kVolume * note_sample(frequency, static_cast<double>(i) / kSampleRate);
        // With kVolume 0.3, samples stay well inside the int16 range. The cast to uint16 keeps the
        // two's-complement bits for append_u16.
        append_u16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767.0)));
    }
}

} // namespace

std::string recording_wav(std::string_view shareid) {
    std::uint64_t hash = stable_hash(shareid);
    std::string samples;
    for (int note = 0; note < kNoteCount; ++note) {
        // Each note takes the next base-8 digit of the hash. A hash of 10 gives scale indexes 2, 1
        // and then 0 for the rest, that is 4, 2, 0, 0, 0 and 0 semitones.
        const int semitones = kScale[hash % kScale.size()];
        hash /= kScale.size();
        // For example, 4 semitones gives 220 * 2^(4/12), about 277.2 Hz.
        append_note(samples, kBaseFrequency * std::pow(2.0, semitones / 12.0));
    }
    // Six notes of 11025 two-byte samples make 132300 data bytes.
    return wav_header(static_cast<std::uint32_t>(samples.size())) + samples;
}

std::string tone_wav(int seconds) {
    // For example, 3 seconds is 66150 samples, or 132300 data bytes.
    const auto samples = static_cast<std::uint32_t>(seconds) * kSampleRate;
    std::string wav = wav_header(samples * (kBitsPerSample / 8));
    // Reserving room for the header plus the data lets the loop append without regrowing the
    // string.
    wav.reserve(wav.size() + samples * (kBitsPerSample / 8));
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double value = kVolume * std::sin(2.0 * std::numbers::pi * kToneFrequency * t);
        append_u16(wav, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767.0)));
    }
    return wav;
}

std::string tone_recording(std::string_view file) {
    QFile recording(QString::fromLatin1(kToneRecordings) +
                    QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size())));
    // A resource that cannot be opened yields empty text, which answer_recording turns into a 500
    // answer.
    if (!recording.open(QIODevice::ReadOnly)) {
        return {};
    }
    return recording.readAll().toStdString();
}

} // namespace velluno::demo
