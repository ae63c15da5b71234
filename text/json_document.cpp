/*
 * Keeps one JSON value behind a shared pointer, so copies of a document see each other's changes,
 * and reads and writes it through path texts converted from local text to UTF-8. Most operations
 * parse the path with path_of, follow it with find_json from root(), and then convert the found
 * value to local text, copy it into a new document, or assign into its parent through store. The
 * value may be absent, which differs from JSON null: parse leaves it absent for blank text, and
 * root() then passes nullptr to find_json. for_each_element lends each array element to its
 * callback through a JsonElement bound to a per-iteration Node.
 */
#include "text/json_document.h"

#include "text/charset.h"
#include "text/json_path.h"
#include "text/json_text.h"

#include <cmath>
#include <optional>

namespace velluno {

// A raw pointer into the document's value; a JsonElement refers to a Node that exists only for one
// visit.
struct JsonElement::Node {
    Json* value;
};

struct JsonDocument::Value {
    std::optional<Json> json; // nothing: the document holds no value at all

    // Every lookup starts here, so an absent value reaches find_json as nullptr.
    Json* root() { return json ? &*json : nullptr; }
};

namespace {

constexpr std::string_view kJsonSpace = " \t\r\n";
// What set_property stores for an empty raw value.
constexpr std::string_view kEmptyObjectText = "{}";
// A broken path gives 0, the same count a scalar gives, while -2 marks a missing or null member.
constexpr int kCountBroken = 0;
constexpr int kCountNullOrMissing = -2;

// The path is converted to UTF-8 before parsing; a text not of `form` yields no path.
std::optional<JsonPath> path_of(std::string_view path, PathForm form) {
    return parse_json_path(local_to_utf8(path), form);
}

// Follows a path argument from `root`; a text not of `form` breaks at once.
JsonLookup find_path(Json* root, std::string_view path, PathForm form) {
    const std::optional<JsonPath> steps = path_of(path, form);
    return steps ? find_json(root, *steps) : JsonLookup{};
}

// Element `index` of the value at the optional `path`.
JsonLookup find_element(Json* root, int index, std::string_view path) {
    std::optional<JsonPath> steps = path_of(path, PathForm::optional_member);
    if (!steps) {
        return {};
    }
    // The index becomes one more step: path "items" with index 3 looks up items[3], and an empty
    // path looks up element 3 of the whole value.
    steps->emplace_back(std::int64_t{index});
    return find_json(root, *steps);
}

// The value a text argument stands for: the text itself as a string, or with
// `raw` the value of its JSON text.
std::optional<ParsedJson> value_from_text(std::string_view value, bool raw) {
    std::string utf8 = local_to_utf8(value);
    if (!raw) {
        return ParsedJson{Json(std::move(utf8))};
    }
    // Raw text is parsed within the nesting limit; a failed parse gives nullopt, which store
    // ignores.
    return parse_json_text(utf8, kMaxJsonNesting);
}

// Sets the member at a non-empty `path` as an assignment in JavaScript does,
// except that nothing is set that would nest deeper than the limit.
void store(Json* root, std::span<const JsonStep> path, std::optional<ParsedJson> value) {
    // With a path of 2 steps, a value of nesting n is stored only when 2 + n stays within
    // kMaxJsonNesting.
    if (!value || path.empty() ||
        path.size() + static_cast<size_t>(value->nesting) > kMaxJsonNesting) {
        return;
    }
    // The parent is found from every step except the last, and assign_json applies that last step
    // to it; a parent that is not found leaves the value unchanged.
    const JsonLookup container = find_json(root, path.first(path.size() - 1));
    if (container.found()) {
        assign_json(*container.value, path.back(), std::move(value->value));
    }
}

Text read_text(const JsonLookup& member, bool as_json) {
    if (!member.found()) {
        return {};
    }
    return utf8_to_local(as_json ? json_text(*member.value) : plain_text(*member.value));
}

// What a new document makes of the member's JSON text: a copy of it, or no
// value when there is no member.
std::optional<Json> copy_of(const JsonLookup& member) {
    return member.found() ? std::optional(*member.value) : std::nullopt;
}

} // namespace

// Value starts absent; init gives it an empty object.
JsonDocument::JsonDocument() : m_value(std::make_shared<Value>()) {
    init();
}

void JsonDocument::init() {
    m_value->json = Json::object();
}

bool JsonDocument::parse(std::string_view text) {
    const std::string utf8 = local_to_utf8(text);
    // Blank text is an empty expression: no value at all rather than null.
    if (utf8.find_first_not_of(kJsonSpace) == std::string::npos) {
        // Absent rather than null, so to_text gives empty text instead of "null".
        m_value->json.reset();
        return false;
    }
    std::optional<ParsedJson> parsed = parse_json_text(utf8, kMaxJsonNesting);
    // A failed parse stores null, so the result is false, and valid text "null" also gives false.
    m_value->json = parsed ? std::move(parsed->value) : Json();
    return !m_value->json->is_null();
}

Text JsonDocument::to_text() const {
    return m_value->json ? utf8_to_local(json_text(*m_value->json)) : Text();
}

void JsonDocument::clear() {
    m_value->json = Json::object();
}

void JsonDocument::set_property(std::string_view key, std::string_view value, bool raw) {
    if (const auto path = path_of(key, PathForm::member)) {
        // Only this method substitutes "{}"; set_property_raw hands empty text to the parser
        // unchanged.
        const std::string_view text = raw && value.empty() ? kEmptyObjectText : value;
        store(m_value->root(), *path, value_from_text(text, raw));
    }
}

void JsonDocument::set_property_raw(std::string_view key, std::string_view value) {
    if (const auto path = path_of(key, PathForm::member)) {
        store(m_value->root(), *path, value_from_text(value, true));
    }
}

void JsonDocument::set_property_number(std::string_view key, double number) {
    // Infinities and NaN have no decimal text to assign.
    const auto path = path_of(key, PathForm::member);
    if (path && std::isfinite(number)) {
        store(m_value->root(), *path, ParsedJson{Json(number)});
    }
}

double JsonDocument::get_number(std::string_view key) const {
    const JsonLookup member = find_path(m_value->root(), key, PathForm::member);
    // A missing or non-numeric member reads as 0, which cannot be told apart from a stored 0.
    return member.found() && member.value->is_number() ? member.value->get<double>() : 0;
}

Text JsonDocument::get_property_json(std::string_view key) const {
    return read_text(find_path(m_value->root(), key, PathForm::member), true);
}

Text JsonDocument::get_property(std::string_view path, bool as_json) const {
    // member_or_index also accepts a path that begins with "[".
    return read_text(find_path(m_value->root(), path, PathForm::member_or_index), as_json);
}

JsonDocument JsonDocument::get_property_object(std::string_view path) const {
    JsonDocument copy;
    // Replaces the object the constructor put in the copy; with no member, the copy holds no value
    // and its to_text is empty.
    copy.m_value->json = copy_of(find_path(m_value->root(), path, PathForm::member_or_index));
    return copy;
}

int JsonDocument::get_member_count(std::string_view path) const {
    const JsonLookup member = find_path(m_value->root(), path, PathForm::optional_member);
    if (member.outcome == JsonLookup::Outcome::broken) {
        return kCountBroken;
    }
    if (member.null_or_missing()) {
        return kCountNullOrMissing;
    }
    const bool countable = member.value->is_array() || member.value->is_object();
    // A string, number or boolean counts as 0 members.
    return countable ? static_cast<int>(member.value->size()) : 0;
}

void JsonDocument::add_member(std::string_view value, std::string_view path, bool raw) {
    const std::optional<JsonPath> steps = path_of(path, PathForm::optional_member);
    if (!steps) {
        return;
    }
    const JsonLookup target = find_json(m_value->root(), *steps);
    // Returning here leaves a missing or null target untouched rather than creating an array.
    if (!target.found() || target.value->is_null()) {
        return;
    }
    // An empty raw value appends nothing, yet the target still becomes an array.
    std::optional<ParsedJson> element;
    // For raw empty text `element` stays empty, so the target still becomes an array but nothing
    // is appended.
    if (!raw || !value.empty()) {
        element = value_from_text(value, raw);
        if (!element) {
            return;
        }
    }
    const size_t element_nesting = element ? static_cast<size_t>(element->nesting) : 0;
    // The + 1 counts the new element's own index step: with a 2-step path and an element of
    // nesting 1, 2 + 1 + 1 is compared with the limit.
    if (steps->size() + 1 + element_nesting > kMaxJsonNesting) {
        return;
    }
    // Any object or scalar is discarded in favour of an empty array.
    if (!target.value->is_array()) {
        *target.value = Json::array();
    }
    if (element) {
        target.value->push_back(std::move(element->value));
    }
}

JsonDocument JsonDocument::get_member_object(int index, std::string_view path) const {
    JsonDocument copy;
    copy.m_value->json = copy_of(find_element(m_value->root(), index, path));
    return copy;
}

Text JsonDocument::get_member(int index, std::string_view path, bool as_json) const {
    return read_text(find_element(m_value->root(), index, path), as_json);
}

void JsonDocument::set_member(int index, std::string_view value, bool raw) {
    // One index step from the root; assign_json decides how the index is applied.
    const JsonPath path{JsonStep(std::int64_t{index})};
    store(m_value->root(), path, value_from_text(value, raw));
}

void JsonDocument::delete_member(int index) {
    Json* root = m_value->root();
    // A non-array root, a negative index or one at or past the end leaves the value unchanged.
    if (root != nullptr && root->is_array() && index >= 0 &&
        static_cast<size_t>(index) < root->size()) {
        // Later elements move down one index.
        root->erase(static_cast<size_t>(index));
    }
}

void JsonDocument::reset(int type) {
    switch (type) {
    case kJsonNullOrMissing:
        m_value->json = Json();
        return;
    case kJsonObject:
        m_value->json = Json::object();
        return;
    case kJsonArray:
        m_value->json = Json::array();
        return;
    default:
        return;
    }
}

void JsonDocument::set_value(std::string_view value, bool raw) {
    // Only a failed raw parse leaves the value unchanged; non-raw text always becomes a string.
    if (std::optional<ParsedJson> stored = value_from_text(value, raw)) {
        m_value->json = std::move(stored->value);
    }
}

bool JsonDocument::has_property(std::string_view key) const {
    const JsonLookup member = find_path(m_value->root(), key, PathForm::member);
    // A stored null counts as not present.
    return member.found() && !member.value->is_null();
}

void JsonDocument::member_names(std::vector<Text>& names, std::string_view path) const {
    // Cleared first, so a missing member leaves an empty list.
    names.clear();
    const JsonLookup member = find_path(m_value->root(), path, PathForm::optional_member);
    if (!member.found()) {
        return;
    }
    if (member.value->is_object()) {
        for (const auto& [name, _] : member.value->get_ref<const Json::object_t&>()) {
            names.push_back(utf8_to_local(name));
        }
    } else if (member.value->is_array()) {
        for (size_t index = 0; index < member.value->size(); ++index) {
            // Indices are decimal text: an array of 3 gives "0", "1" and "2".
            names.push_back(std::to_string(index));
        }
    }
}

int JsonDocument::type_of(std::string_view path) const {
    const JsonLookup member = find_path(m_value->root(), path, PathForm::optional_member);
    // A path that breaks before its end is reported as kJsonOther, as are booleans through the
    // default case.
    if (member.outcome == JsonLookup::Outcome::broken) {
        return kJsonOther;
    }
    if (member.null_or_missing()) {
        return kJsonNullOrMissing;
    }
    switch (member.value->type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return kJsonNumber;
    case Json::value_t::object:
        return kJsonObject;
    case Json::value_t::array:
        return kJsonArray;
    case Json::value_t::string:
        return kJsonString;
    default:
        return kJsonOther;
    }
}

int JsonDocument::for_each_element(
    std::string_view path,
    const std::function<void(int index, const JsonElement& element)>& visit) const {
    const JsonLookup array = find_path(m_value->root(), path, PathForm::optional_member);
    if (!array.found() || !array.value->is_array()) {
        return 0;
    }
    int index = 0;
    for (Json& element : *array.value) {
        // The node lives on the stack for this iteration only, and the JsonElement holds a
        // reference to it.
        const JsonElement::Node node{&element};
        visit(index, JsonElement(node));
        ++index;
    }
    // Equals the number of elements visited.
    return index;
}

// The element stands where the document's path ends, so a member path reads
// from it just as the document reads "[index]." followed by that path.
Text JsonElement::get_property(std::string_view path, bool as_json) const {
    // The lookup starts at the element's own value, not at the document root.
    return read_text(find_path(m_node.value, path, PathForm::member), as_json);
}

} // namespace velluno
