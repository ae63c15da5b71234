// JsonDocument: the JSON text, then operations separated by 0x1E. An
// operation's first byte chooses it (and for reads whether JSON text is
// asked for, for writes whether the value is raw); its other bytes are a path
// or key, then 0x1F and a value. Indices are the value's length modulo 16.
// The answer checks' reading of two top-level members without building the
// value must agree with the parsed document on the same text; where it does
// not, the target stops.

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "text/charset.h"
#include "text/json_document.h"
#include "text/json_object_members.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using velluno::JsonDocument;

constexpr int kOperations = 20;
constexpr std::array<std::string_view, 2> kCheckedMembers{"code", "msg"};

using Members = std::optional<std::vector<std::optional<std::string>>>;

// The members as the parsed document gives them, in UTF-8.
Members members_of(const JsonDocument& document, bool parsed) {
    if (!parsed || document.type_of() != velluno::kJsonObject) {
        return std::nullopt;
    }
    std::vector<std::optional<std::string>> members;
    members.reserve(kCheckedMembers.size());
    for (const std::string_view name : kCheckedMembers) {
        members.push_back(document.has_property(name)
                              ? std::optional(velluno::local_to_utf8(document.get_property(name)))
                              : std::nullopt);
    }
    return members;
}

void apply(JsonDocument& document, std::string_view operation) {
    if (operation.empty()) {
        return;
    }
    const auto code = static_cast<unsigned char>(operation[0]);
    const bool flag = (code & 0x80) != 0;
    const auto parts = velluno::fuzz::split(operation.substr(1), velluno::fuzz::kPartSeparator);
    const std::string_view path = velluno::fuzz::field(parts, 0);
    const std::string_view value = velluno::fuzz::field(parts, 1);
    const int index = static_cast<int>(value.size() % 16) - 1;
    switch (code % kOperations) {
    case 0:
        static_cast<void>(document.get_property(path, flag));
        break;
    case 1:
        static_cast<void>(document.get_member_count(path));
        break;
    case 2:
        static_cast<void>(document.type_of(path));
        break;
    case 3:
        static_cast<void>(document.has_property(path));
        break;
    case 4:
        static_cast<void>(document.get_number(path));
        break;
    case 5:
        static_cast<void>(document.get_property_json(path));
        break;
    case 6:
        static_cast<void>(document.get_property_object(path).to_text());
        break;
    case 7:
        static_cast<void>(document.get_member(index, path, flag));
        break;
    case 8:
        static_cast<void>(document.get_member_object(index, path).to_text());
        break;
    case 9: {
        std::vector<velluno::Text> names;
        document.member_names(names, path);
        break;
    }
    case 10:
        document.set_property(path, value, flag);
        break;
    case 11:
        document.set_property_raw(path, value);
        break;
    case 12:
        document.set_property_number(path, static_cast<double>(index) / 3);
        break;
    case 13:
        document.add_member(value, path, flag);
        break;
    case 14:
        document.set_member(index, value, flag);
        break;
    case 15:
        document.delete_member(index);
        break;
    case 16:
        document.reset(index);
        break;
    case 17:
        document.set_value(value, flag);
        break;
    case 18:
        document.clear();
        break;
    default:
        document.init();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto fields =
        velluno::fuzz::split(velluno::fuzz::as_text(data, size), velluno::fuzz::kFieldSeparator);
    JsonDocument document;
    const bool parsed = document.parse(fields[0]);
    if (velluno::json_object_members(velluno::local_to_utf8(fields[0]), kCheckedMembers) !=
        members_of(document, parsed)) {
        std::abort();
    }
    const JsonDocument shared = document;
    for (std::size_t i = 1; i < fields.size(); ++i) {
        apply(document, fields[i]);
    }
    static_cast<void>(shared.to_text());
    return 0;
}
