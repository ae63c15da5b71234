#include "text/json_object_members.h"

#include "text/json_text.h"

#include <algorithm>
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
    bool string(string_t& text) override { return value(std::move(text)); }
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

} // namespace

std::optional<Members> json_object_members(std::string_view text,
                                           std::span<const std::string_view> names) {
    MemberReader reader(names);
    if (!Json::sax_parse(text, &reader) || !reader.is_object()) {
        return std::nullopt;
    }
    return reader.take();
}

} // namespace velluno
