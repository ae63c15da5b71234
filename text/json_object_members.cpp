#include "text/json_object_members.h"

#include "text/json_text.h"
#include "text/utf8_sequence.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velluno {

namespace {

using Members = std::vector<std::optional<std::string>>;

// Follows the parser's events, keeping only the top-level members asked for
// and the depth and member counts that parse_json_text bounds. Returning
// false from an event ends the parse as a failure.
class MemberReader final : public nlohmann::json_sax<Json> {
public:
    explicit MemberReader(std::span<const std::string_view> names)
        : m_names(names), m_members(names.size()) {}

    bool is_object() const { return m_top_is_object; }
    Members take() { return std::move(m_members); }

    bool null() override { return value(std::nullopt); }
    bool boolean(bool flag) override { return value(plain_text(Json(flag))); }
    bool number_integer(number_integer_t number) override {
        return value(plain_text(Json(number)));
    }
    bool number_unsigned(number_unsigned_t number) override {
        return value(plain_text(Json(number)));
    }
    bool number_float(number_float_t number, const string_t&) override {
        return value(plain_text(Json(number)));
    }
    // Only a kept string is taken: the parser reuses its buffer for the next one.
    bool string(string_t& text) override {
        return m_open.size() != 1 || m_target == kNoTarget || value(std::move(text));
    }
    bool binary(binary_t&) override { return value(std::string()); }

    bool start_object(std::size_t) override { return open(0); }
    bool key(string_t& name) override {
        if (++m_open.back() > kMaxJsonMembers) {
            return false;
        }
        if (m_open.size() == 1) {
            const auto found = std::find(m_names.begin(), m_names.end(), name);
            m_target = found == m_names.end() ? kNoTarget : found - m_names.begin();
        }
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(kArray); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    static constexpr int kArray = -1;
    static constexpr std::ptrdiff_t kNoTarget = -1;

    // An array or object read as a member's value has no plain text.
    bool open(int kind) {
        if (m_open.empty()) {
            m_top_is_object = kind != kArray;
        } else if (m_open.size() == 1) {
            store(std::string());
        }
        if (std::ssize(m_open) >= kMaxJsonNesting) {
            return false;
        }
        m_open.push_back(kind);
        return true;
    }
    bool close() {
        m_open.pop_back();
        return true;
    }
    bool value(std::optional<std::string> plain) {
        if (m_open.size() == 1) {
            store(std::move(plain));
        }
        return true;
    }
    void store(std::optional<std::string> plain) {
        if (m_target != kNoTarget) {
            m_members[static_cast<std::size_t>(m_target)] = std::move(plain);
        }
    }

    std::span<const std::string_view> m_names;
    Members m_members;
    std::vector<int> m_open; // members seen so far of each open object; kArray for an array
    std::ptrdiff_t m_target = kNoTarget;
    bool m_top_is_object = false;
};

// The quick pass: one walk over text it can vouch for, building nothing. It
// accepts only standard JSON text of an object within the parser's bounds,
// whose strings hold no \u escape and whose numbers have no exponent and stay
// short (an integer within 64 bits); nlohmann's parser reads all such text,
// and reads it the same way. For anything else the quick pass is unsure, and
// the parser decides. Recursion is bounded by the bound on nesting.
class QuickReader final {
public:
    QuickReader(std::string_view text, std::span<const std::string_view> names)
        : m_text(text), m_names(names), m_spans(names.size()) {}

    // Whether the text is such an object; the asked members' value texts
    // then stand in spans(), the last one of a repeated name.
    bool read() {
        skip_blanks();
        if (!at('{') || !object(0, true)) {
            return false;
        }
        skip_blanks();
        return m_at == m_text.size();
    }

    const std::vector<std::optional<std::string_view>>& spans() const { return m_spans; }

private:
    static constexpr std::size_t kLongestInteger = 18; // digits that always fit 64 bits
    static constexpr std::size_t kLongestNumber = 300; // a fraction this long stays finite
    static constexpr std::string_view kEscaped = "\"\\/bfnrt";

    bool at(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }
    bool at_digit() const {
        return m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9';
    }
    void skip_digits() {
        while (at_digit()) {
            ++m_at;
        }
    }
    void skip_blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\n' || m_text[m_at] == '\r')) {
            ++m_at;
        }
    }

    // `open` arrays and objects enclose the value about to be read.
    bool value(int open) {
        if (at('{')) {
            return open < kMaxJsonNesting && object(open, false);
        }
        if (at('[')) {
            return open < kMaxJsonNesting && array(open);
        }
        if (at('"')) {
            return string();
        }
        for (const std::string_view literal : kLiterals) {
            if (m_text.substr(m_at, literal.size()) == literal) {
                m_at += literal.size();
                return true;
            }
        }
        return number();
    }

    bool object(int open, bool top) {
        ++m_at;
        skip_blanks();
        if (at('}')) {
            ++m_at;
            return true;
        }
        for (int members = 1; members <= kMaxJsonMembers; ++members) {
            const std::size_t name_start = m_at + 1;
            if (!at('"') || !string()) {
                return false;
            }
            const std::string_view name = m_text.substr(name_start, m_at - 1 - name_start);
            skip_blanks();
            if (!at(':')) {
                return false;
            }
            ++m_at;
            skip_blanks();
            const std::size_t value_start = m_at;
            if (!value(open + 1)) {
                return false;
            }
            if (top && !note_member(name, m_text.substr(value_start, m_at - value_start))) {
                return false;
            }
            const ListStep step = step_after_item('}');
            if (step != ListStep::next) {
                return step == ListStep::closed;
            }
        }
        return false;
    }

    bool array(int open) {
        ++m_at;
        skip_blanks();
        if (at(']')) {
            ++m_at;
            return true;
        }
        while (true) {
            if (!value(open + 1)) {
                return false;
            }
            const ListStep step = step_after_item(']');
            if (step != ListStep::next) {
                return step == ListStep::closed;
            }
        }
    }

    enum class ListStep { next, closed, broken };

    // After a member or an element: the list's `close` ends it, a comma leads
    // to the next item, and anything else breaks it.
    ListStep step_after_item(char close) {
        skip_blanks();
        if (at(close)) {
            ++m_at;
            return ListStep::closed;
        }
        if (!at(',')) {
            return ListStep::broken;
        }
        ++m_at;
        skip_blanks();
        return ListStep::next;
    }

    // A name with an escape might read as an asked name; the parser decides.
    bool note_member(std::string_view name, std::string_view value_text) {
        if (name.find('\\') != std::string_view::npos) {
            return false;
        }
        const auto found = std::find(m_names.begin(), m_names.end(), name);
        if (found != m_names.end()) {
            m_spans[static_cast<std::size_t>(found - m_names.begin())] = value_text;
        }
        return true;
    }

    // From the opening quote to just past the closing one.
    bool string() {
        ++m_at;
        while (m_at < m_text.size()) {
            const auto byte = static_cast<unsigned char>(m_text[m_at]);
            if (byte == '"') {
                ++m_at;
                return true;
            }
            if (byte == '\\') {
                if (m_at + 1 == m_text.size() ||
                    kEscaped.find(m_text[m_at + 1]) == std::string_view::npos) {
                    return false;
                }
                m_at += 2;
            } else if (byte < 0x20) {
                return false;
            } else if (byte < 0x80) {
                ++m_at;
            } else {
                const std::size_t length = utf8_sequence_length(m_text.substr(m_at));
                if (length == 0) {
                    return false;
                }
                m_at += length;
            }
        }
        return false;
    }

    bool number() {
        const std::size_t start = m_at;
        if (at('-')) {
            ++m_at;
        }
        const std::size_t digits_start = m_at;
        if (at('0')) {
            ++m_at;
        } else {
            skip_digits();
        }
        if (m_at == digits_start) {
            return false;
        }
        if (at('.')) {
            ++m_at;
            const std::size_t fraction_start = m_at;
            skip_digits();
            if (m_at == fraction_start) {
                return false;
            }
        } else if (m_at - digits_start > kLongestInteger) {
            return false;
        }
        return m_at - start <= kLongestNumber && !at('e') && !at('E') && !at_digit();
    }

    static constexpr std::array<std::string_view, 3> kLiterals{"true", "false", "null"};

    std::string_view m_text;
    std::span<const std::string_view> m_names;
    std::vector<std::optional<std::string_view>> m_spans;
    std::size_t m_at = 0;
};

// The plain text of a member's value as the quick pass found it.
std::optional<std::string> plain_text_of(std::string_view value_text) {
    if (value_text == "null") {
        return std::nullopt;
    }
    if (value_text.starts_with('{') || value_text.starts_with('[')) {
        return std::string();
    }
    return plain_text(Json::parse(value_text, nullptr, false));
}

} // namespace

std::optional<Members> json_object_members(std::string_view text,
                                           std::span<const std::string_view> names) {
    QuickReader quick(text, names);
    if (quick.read()) {
        Members members;
        members.reserve(quick.spans().size());
        for (const std::optional<std::string_view>& span : quick.spans()) {
            members.push_back(span ? plain_text_of(*span) : std::nullopt);
        }
        return members;
    }
    MemberReader reader(names);
    if (!Json::sax_parse(text, &reader) || !reader.is_object()) {
        return std::nullopt;
    }
    return reader.take();
}

} // namespace velluno
