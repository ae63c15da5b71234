#include "text/regex_object.h"

#include "text/charset.h"
#include "text/compiled_patterns.h"
#include "text/gbk_scan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velluno {

namespace {

// Backtracking bounds for one search, far above what the service's answers
// need, so that nested repeats over a subject they cannot match give up
// instead of running for ages. The heap bound is in KiB.
constexpr std::uint32_t kMatchLimit = 1'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::uint32_t kHeapLimitKib = 64 * 1024;

template <auto Free> struct Release {
    template <typename T> void operator()(T* object) const { Free(object); }
};
using MatchContextPtr = std::unique_ptr<pcre2_match_context, Release<pcre2_match_context_free>>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, Release<pcre2_match_data_free>>;

PCRE2_SPTR code_units(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

// The characters of valid UTF-8 text: every byte but the continuation bytes.
std::size_t utf8_characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::uint32_t compile_options(const RegexOptions& options) {
    // \C could end a match inside a character, where neither the next search
    // nor the conversion back to local text may start.
    std::uint32_t flags = PCRE2_UTF | PCRE2_DOLLAR_ENDONLY | PCRE2_NEVER_BACKSLASH_C;
    if (!options.case_sensitive) {
        flags |= PCRE2_CASELESS;
    }
    if (options.multiline) {
        flags |= PCRE2_MULTILINE;
    }
    return flags;
}

MatchContextPtr limited_match_context() {
    MatchContextPtr context(pcre2_match_context_create(nullptr));
    if (context) {
        pcre2_set_match_limit(context.get(), kMatchLimit);
        pcre2_set_depth_limit(context.get(), kDepthLimit);
        pcre2_set_heap_limit(context.get(), kHeapLimitKib);
    }
    return context;
}

// JIT code runs on a small fixed stack; a match too deep for it is tried again
// by the interpreter, within the limits of the match context.
template <typename Call> int with_interpreter_fallback(Call call) {
    const int result = call(0u);
    return result == PCRE2_ERROR_JIT_STACKLIMIT ? call(PCRE2_NO_JIT) : result;
}

bool is_limit(int result) {
    return result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT ||
           result == PCRE2_ERROR_HEAPLIMIT;
}

// The offset of the character after the one at `offset` in UTF-8 text.
PCRE2_SIZE next_character(std::string_view text, PCRE2_SIZE offset) {
    ++offset;
    while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
        ++offset;
    }
    return offset;
}

struct Span {
    PCRE2_SIZE start = PCRE2_UNSET;
    PCRE2_SIZE end = PCRE2_UNSET;
};

// How a walk over the matches of a subject ended.
enum class WalkEnd { done, limit, failed };

// Finds the matches of `code` in UTF-8 `subject` left to right without
// overlap, as pcre2demo and pcre2_substitute do: after an empty match the same
// offset is tried once more for a non-empty match anchored there before the
// search moves on by one character. `visit` gets each match's data and says
// whether to go on.
template <typename Visit>
WalkEnd walk_matches(const pcre2_code* code, std::string_view subject, bool global,
                     pcre2_match_data* data, Visit visit) {
    const MatchContextPtr context = limited_match_context();
    if (!context) {
        return WalkEnd::failed;
    }
    PCRE2_SIZE offset = 0;
    // Only the first search validates the UTF-8; checking again on every
    // search would make the loop quadratic.
    std::uint32_t options = 0;
    for (;;) {
        const int result = with_interpreter_fallback([&](std::uint32_t extra) {
            return pcre2_match(code, code_units(subject), subject.size(), offset, options | extra,
                               data, context.get());
        });
        if (result == PCRE2_ERROR_NOMATCH && (options & PCRE2_ANCHORED) != 0) {
            offset = next_character(subject, offset);
            options = PCRE2_NO_UTF_CHECK;
            continue;
        }
        if (result == PCRE2_ERROR_NOMATCH) {
            return WalkEnd::done;
        }
        if (result < 0) {
            return is_limit(result) ? WalkEnd::limit : WalkEnd::failed;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        if (!visit(ovector) || !global) {
            return WalkEnd::done;
        }
        offset = ovector[1];
        options = PCRE2_NO_UTF_CHECK;
        if (ovector[0] == ovector[1]) {
            if (offset == subject.size()) {
                return WalkEnd::done;
            }
            options |= PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED;
        }
    }
}

std::size_t capture_count(const pcre2_code* code) {
    std::uint32_t captures = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &captures);
    return captures;
}

// The pattern compiled with the options of a run, or null when it does not
// compile or has more capture groups than a run takes.
CompiledPattern runnable_pattern(const Text& pattern, const RegexOptions& options) {
    CompiledPattern code = compiled_pattern(local_to_utf8(pattern), compile_options(options));
    if (code && capture_count(code.get()) > kRegexMostGroups) {
        return nullptr;
    }
    return code;
}

// Whether one more match of `groups` capture groups still fits the bound.
bool within_span_bound(std::size_t matches, std::size_t groups) {
    return (matches + 1) * (groups + 1) <= kRegexMostSpans;
}

// The replacement for the match held in `data` ($1, ${1}, ${name} and $$ as in
// PCRE2; a group that does not exist or took no part reads as empty) into
// `expanded`; false for a malformed replacement.
bool expand_replacement(const pcre2_code* code, std::string_view subject, pcre2_match_data* data,
                        std::string_view replacement, std::string& expanded) {
    constexpr std::uint32_t kOptions =
        PCRE2_SUBSTITUTE_MATCHED | PCRE2_SUBSTITUTE_REPLACEMENT_ONLY |
        PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNKNOWN_UNSET |
        PCRE2_SUBSTITUTE_UNSET_EMPTY;
    expanded.resize(std::max(expanded.capacity(), replacement.size() + 1));
    PCRE2_SIZE length = 0;
    const auto substitute = [&] {
        length = expanded.size();
        return pcre2_substitute(code, code_units(subject), subject.size(), 0,
                                kOptions | PCRE2_NO_UTF_CHECK, data, nullptr,
                                code_units(replacement), replacement.size(),
                                reinterpret_cast<PCRE2_UCHAR*>(expanded.data()), &length);
    };
    int result = substitute();
    if (result == PCRE2_ERROR_NOMEMORY && length > expanded.size()) {
        // The first attempt measured the room the replacement needs.
        expanded.resize(length);
        result = substitute();
    }
    if (result < 0) {
        return false;
    }
    expanded.resize(length);
    return true;
}

// Every match's span and its groups' spans, in order. A limit, like the bound
// on stored spans, ends the matches found so far.
std::vector<Span> collect_spans(const pcre2_code* code, std::string_view subject, bool global,
                                std::size_t group_count) {
    std::vector<Span> spans;
    const MatchDataPtr data(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data) {
        return spans;
    }
    std::size_t matches = 0;
    walk_matches(code, subject, global, data.get(), [&](const PCRE2_SIZE* ovector) {
        if (!within_span_bound(matches, group_count)) {
            return false;
        }
        for (std::size_t group = 0; group <= group_count; ++group) {
            spans.push_back(Span{.start = ovector[2 * group], .end = ovector[2 * group + 1]});
        }
        ++matches;
        return true;
    });
    return spans;
}

// The pattern as a run takes it: up to its first zero byte, "#引号" expanded
// when the options ask for it.
Text pattern_of(std::string_view pattern, const RegexOptions& options) {
    const std::string_view given = up_to_first_zero(pattern);
    return options.expand_quote_marker ? expand_quote_marker(given) : Text(given);
}

} // namespace

struct RegexObject::Engine {
    Text pattern;
    CompiledPattern code; // null when the pattern does not run
    bool global = true;
};

// The matches of one run. Offsets index the UTF-8 form of the subject, which
// is kept here so that a read converts only the piece it returns.
struct RegexObject::Matches {
    std::string subject;
    std::size_t group_count = 0;
    std::vector<Span> spans; // per match: the whole match, then each group

    Matches(std::string utf8_subject, const pcre2_code* code)
        : subject(std::move(utf8_subject)), group_count(capture_count(code)) {}

    std::size_t count() const { return spans.size() / (group_count + 1); }

    // `group` 0 is the whole match; numbers out of range give nothing.
    std::optional<Span> span(int index, int group) const {
        if (index < 1 || static_cast<std::size_t>(index) > count() || group < 0 ||
            static_cast<std::size_t>(group) > group_count) {
            return std::nullopt;
        }
        const Span found = spans[(static_cast<std::size_t>(index) - 1) * (group_count + 1) +
                                 static_cast<std::size_t>(group)];
        return found.start == PCRE2_UNSET ? std::nullopt : std::optional(found);
    }

    void collect(const pcre2_code* code, bool global) {
        spans = collect_spans(code, subject, global, group_count);
    }
};

RegexObject::RegexObject() = default;
RegexObject::~RegexObject() = default;
RegexObject::RegexObject(const RegexObject& other) = default;
RegexObject& RegexObject::operator=(const RegexObject& other) = default;
RegexObject::RegexObject(RegexObject&& other) noexcept = default;
RegexObject& RegexObject::operator=(RegexObject&& other) noexcept = default;

bool RegexObject::run(std::string_view pattern, std::string_view subject,
                      const RegexOptions& options) {
    m_matches.reset();
    m_subject = Text(up_to_first_zero(subject));

    auto engine = std::make_shared<Engine>();
    engine->pattern = pattern_of(pattern, options);
    engine->code = runnable_pattern(engine->pattern, options);
    engine->global = options.global;
    m_engine = engine;
    if (!engine->code) {
        return false;
    }
    auto matches = std::make_shared<Matches>(local_to_utf8(m_subject), engine->code.get());
    matches->collect(engine->code.get(), options.global);
    m_matches = std::move(matches);
    return true;
}

Text RegexObject::pattern_text() const {
    return m_engine ? m_engine->pattern : Text();
}

Text RegexObject::replace(std::string_view replacement) const {
    if (!m_engine || !m_engine->code || !m_matches) {
        return {};
    }
    const pcre2_code* code = m_engine->code.get();
    const MatchDataPtr data(pcre2_match_data_create_from_pattern(code, nullptr));
    if (!data) {
        return {};
    }
    const std::string_view subject = m_matches->subject;
    const std::string with = local_to_utf8(up_to_first_zero(replacement));
    std::string output;
    std::string expanded;
    PCRE2_SIZE copied = 0;
    std::size_t replaced = 0;
    bool malformed = false;
    // Each match's replacement is expanded on its own, so that the walk can
    // stop at the same bound on matches times groups as a run does.
    const WalkEnd end =
        walk_matches(code, subject, m_engine->global, data.get(), [&](const PCRE2_SIZE* ovector) {
            if (!within_span_bound(replaced, m_matches->group_count)) {
                return false;
            }
            if (!expand_replacement(code, subject, data.get(), with, expanded)) {
                malformed = true;
                return false;
            }
            output.append(subject.substr(copied, ovector[0] - copied)).append(expanded);
            copied = ovector[1];
            ++replaced;
            return true;
        });
    if (end == WalkEnd::limit) {
        return m_subject;
    }
    if (end == WalkEnd::failed || malformed) {
        return {};
    }
    output.append(subject.substr(copied));
    return utf8_to_local(output);
}

int RegexObject::match_count() const {
    return m_matches ? static_cast<int>(m_matches->count()) : 0;
}

Text RegexObject::match_text(int index, int* position) const {
    return piece(index, 0, position);
}

Text RegexObject::submatch_text(int index, int group, int* position) const {
    // Group 0 would be the whole match, which is no capture group.
    return piece(index, group == 0 ? -1 : group, position);
}

std::string_view RegexObject::submatch_utf8(int index, int group) const {
    const std::optional<Span> span =
        m_matches && group != 0 ? m_matches->span(index, group) : std::nullopt;
    if (!span) {
        return {};
    }
    return std::string_view(m_matches->subject).substr(span->start, span->end - span->start);
}

int RegexObject::submatch_count() const {
    return match_count() > 0 ? static_cast<int>(m_matches->group_count) : 0;
}

// The byte offset comes from the local form of the UTF-8 text before the
// piece, which is exact for every well-formed subject.
Text RegexObject::piece(int index, int group, int* position) const {
    const std::optional<Span> span = m_matches ? m_matches->span(index, group) : std::nullopt;
    if (position != nullptr) {
        *position = -1;
    }
    if (!span) {
        return {};
    }
    const std::string_view subject = m_matches->subject;
    if (position != nullptr) {
        *position = static_cast<int>(
            local_offset_of_character(m_subject, utf8_characters(subject.substr(0, span->start))));
    }
    return utf8_to_local(subject.substr(span->start, span->end - span->start));
}

struct Utf8Matches::Found {
    std::size_t group_count = 0;
    std::vector<Span> spans; // per match: the whole match, then each group
};

Utf8Matches::Utf8Matches() = default;
Utf8Matches::~Utf8Matches() = default;

bool Utf8Matches::run(std::string_view pattern, std::string_view subject,
                      const RegexOptions& options) {
    m_subject = up_to_first_zero(subject);
    m_found.reset();
    const CompiledPattern code = runnable_pattern(pattern_of(pattern, options), options);
    if (!code) {
        return false;
    }
    auto found = std::make_unique<Found>();
    found->group_count = capture_count(code.get());
    found->spans = collect_spans(code.get(), m_subject, options.global, found->group_count);
    m_found = std::move(found);
    return true;
}

int Utf8Matches::match_count() const {
    return m_found ? static_cast<int>(m_found->spans.size() / (m_found->group_count + 1)) : 0;
}

std::string_view Utf8Matches::group(int index, int group) const {
    if (index < 1 || index > match_count() || group < 1 ||
        static_cast<std::size_t>(group) > m_found->group_count) {
        return {};
    }
    const Span span =
        m_found->spans[(static_cast<std::size_t>(index) - 1) * (m_found->group_count + 1) +
                       static_cast<std::size_t>(group)];
    if (span.start == PCRE2_UNSET) {
        return {};
    }
    return m_subject.substr(span.start, span.end - span.start);
}

} // namespace velluno
