/*
 * Tests that pin down how a JsonDocument holds one JSON value, starting as an empty object, and
 * how parse, the path reads, the writes and to_text behave around it. Paths are member names
 * joined by dots, with bracketed decimal indexes. Text that is not such a path reads nothing and
 * changes nothing. A failed parse leaves null, or no value at all for blank text. Plain copies
 * share the value, while get_property_object and get_member_object hand out independent copies.
 * Limits on nesting depth and on members per object are checked on both the parse and the write
 * side.
 */
#include "text/json_document.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace velluno {
namespace {

// GBK text of the Chinese words used below.
constexpr std::string_view kGbkChinese = "\xD6\xD0\xCE\xC4"; // 中文
constexpr std::string_view kGbkName = "\xC3\xFB\xD7\xD6";    // 名字
constexpr std::string_view kGbkNote = "\x94\x39\xC1\x39";    // U+1F3B5, GB18030 only

// Records a test failure when parsing fails but still returns the document, so the caller goes on
// and its own checks show what the document holds.
JsonDocument parsed(std::string_view text) {
    JsonDocument document;
    EXPECT_TRUE(document.parse(text)) << text;
    return document;
}

// Gives depth opening brackets followed by depth closing ones, so nested_arrays(3) is "[[[]]]".
std::string nested_arrays(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// A fresh document is an empty object, not null, so writes by member name work without a parse
// first.
TEST(JsonDocument, NewDocumentHoldsAnEmptyObject) {
    JsonDocument document;
    EXPECT_EQ(document.to_text(), "{}");
    EXPECT_EQ(document.type_of(), kJsonObject);
    EXPECT_EQ(document.get_member_count(), 0);
}

// result is what parse must return, and value_text is what to_text must give afterwards.
struct ParseCase {
    std::string_view text;
    bool result;
    std::string_view value_text; // to_text afterwards
};

// The first duplicate key keeps its place and the last value wins: "a" stays first with 3. A text
// of just null gives false, the same result as a failed parse.
TEST(JsonDocument, ParseAcceptsStandardJsonOnly) {
    const std::vector<ParseCase> cases = {
        {"{\"a\":1,\"b\":[true,null]}", true, "{\"a\":1,\"b\":[true,null]}"},
        {" \r\n[1, 2 ]\t", true, "[1,2]"},
        {"\"text\"", true, "\"text\""},
        {"0", true, "0"},
        {"false", true, "false"},
        {"{\"a\":1,\"b\":2,\"a\":3}", true, "{\"a\":3,\"b\":2}"},
        // Blank text leaves no value at all; everything else that fails leaves null.
        {"", false, ""},
        {"  \r\n", false, ""},
        {"null", false, "null"},
        {"{\"a\":}", false, "null"},
        {"{\"a\":1} x", false, "null"},
        {"{\"a\":1}{}", false, "null"},
        {"{'a':1}", false, "null"},
        {"{a:1}", false, "null"},
        {"[1,]", false, "null"},
        {"[1", false, "null"},
        {"1e400", false, "null"},
        {"\"\\ud800\"", false, "null"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        JsonDocument document;
        // Seeds a member so the failure rows show that parse throws away the earlier value rather
        // than leaving it in place.
        document.set_property("a", "before");
        EXPECT_EQ(document.parse(c.text), c.result);
        EXPECT_EQ(document.to_text(), c.value_text);
        // After any failure, reads through a path give empty text and a count of 0, since the path
        // breaks at its first step. The whole value reports kJsonNullOrMissing whether it is null
        // or absent.
        if (!c.result) {
            EXPECT_EQ(document.get_property("a"), "");
            EXPECT_EQ(document.get_member_count("data.ugclist"), 0);
            EXPECT_EQ(document.type_of(), kJsonNullOrMissing);
        }
    }
}

TEST(JsonDocument, ParseRefusesHostileNestingWithoutExhaustingTheStack) {
    const std::string deep = nested_arrays(100000);
    // The three texts are the full nesting, its opening half alone (the first 100000 characters
    // are all '['), and the full nesting as a member value. Each must fail without recursion deep
    // enough to exhaust the stack.
    for (const std::string& text : {deep, deep.substr(0, 100000), "{\"a\":" + deep + "}"}) {
        JsonDocument document;
        EXPECT_FALSE(document.parse(text));
        EXPECT_EQ(document.to_text(), "null");
    }
    JsonDocument document;
    // Raw writes run the same depth check as parse. The add_member call with an empty path would
    // otherwise replace the whole object, so "{}" surviving shows none of the three calls changed
    // anything.
    document.set_value(deep, true);
    document.add_member(deep, "", true);
    document.set_property("a", deep, true);
    EXPECT_EQ(document.to_text(), "{}");

    // Depth that real data might have is fine, and brackets inside strings do not count.
    const std::string moderate = nested_arrays(200);
    EXPECT_EQ(parsed(moderate).to_text(), moderate);
    // Brackets inside a string are text, not nesting, so the depth check has to follow string
    // boundaries.
    const std::string quoted = "[\"" + deep + "\"]";
    EXPECT_EQ(parsed(quoted).get_member(0), deep);
    // The escaped quote must not end the string, or the brackets after it would count as nesting.
    // The plain read returns the quote unescaped.
    const std::string after_escaped_quote = "[\"\\\"" + deep + "\"]";
    EXPECT_EQ(parsed(after_escaped_quote).get_member(0), "\"" + deep);
}

// Keeping member order costs each new member a look at the ones before it, so
// one huge object is refused instead of freezing the program.
TEST(JsonDocument, ParseRefusesObjectsWithHugeNumbersOfMembers) {
    // Builds {"m0":0,"m1":1,...} between the two wrappers. For example, object_of(2, "[1,", "]")
    // gives [1,{"m0":0,"m1":1}].
    const auto object_of = [](int members, const char* wrap_start, const char* wrap_end) {
        std::string text = wrap_start;
        text += "{";
        for (int i = 0; i < members; ++i) {
            text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":" + std::to_string(i);
        }
        return text + "}" + wrap_end;
    };
    JsonDocument document;
    // 4096 members is the largest count accepted here, and the last one is still readable by name.
    EXPECT_TRUE(document.parse(object_of(4096, "", "")));
    EXPECT_EQ(document.get_member_count(), 4096);
    EXPECT_EQ(document.get_property("m4095"), "4095");
    // 4097 members fails on its own, inside an array and as a member value, so the limit applies
    // to each object at any depth. The reused document is set to null by every failure.
    for (const std::string& text : {object_of(4097, "", ""), object_of(200000, "[1,", "]"),
                                    object_of(5000, "{\"data\":", "}")}) {
        EXPECT_FALSE(document.parse(text));
        EXPECT_EQ(document.to_text(), "null");
    }
    // Many small objects are no trouble.
    std::string list = "[";
    // 20000 three-member objects pass, because the limit counts the members of one object, not the
    // members of the whole text.
    for (int i = 0; i < 20000; ++i) {
        list += (i == 0 ? "" : ",") + object_of(3, "", "");
    }
    EXPECT_TRUE(document.parse(list + "]"));
    EXPECT_EQ(document.get_member_count(), 20000);
}

// The loop adds 399 openings to the text and a 399-step path. The innermost "{}" is therefore the
// 400th object, and the path reaches it.
TEST(JsonDocument, WritesAValueNoDeeperThanItCanRead) {
    // 400 objects deep, reached by the path "a.a...a" of 399 steps.
    std::string text;
    std::string path = "a";
    for (int i = 0; i < 399; ++i) {
        text += "{\"a\":";
        path += i == 0 ? "" : ".a";
    }
    text += "{}" + std::string(399, '}');
    JsonDocument document = parsed(text);
    EXPECT_EQ(document.type_of(path), kJsonObject);

    // Replacing the innermost object with 400 more levels would make the value deeper than parse
    // accepts, so the write is refused and the object stays "{}".
    document.set_property(path, nested_arrays(400), true);
    EXPECT_EQ(document.get_property_json(path), "{}");
    document.add_member(nested_arrays(400), path, true);
    EXPECT_EQ(document.get_property_json(path), "{}");

    // Three levels fit. "{}" (2 characters) becomes "[[[]]]" (6 characters), which is why the
    // written text grows by exactly 4.
    document.set_property(path, nested_arrays(3), true);
    EXPECT_EQ(document.get_property_json(path), "[[[]]]");
    EXPECT_EQ(document.to_text().size(), text.size() + 4);
}

struct NumberCase {
    std::string_view json;
    std::string_view text;
};

// Non-integers are written in their shortest round-trip form. Numbers are written plainly from
// 1e-6 up to below 1e21 and with an exponent outside that range, and a positive exponent is
// written with "+". Negative zero is written as 0.
TEST(JsonDocument, WritesNumbersAsJavaScriptPrintsThem) {
    const std::vector<NumberCase> cases = {
        {"1.0", "1"},
        {"0.1", "0.1"},
        {"-1.5", "-1.5"},
        {"123e-2", "1.23"},
        {"1E2", "100"},
        {"-0", "0"},
        {"-0.0", "0"},
        {"0.000001", "0.000001"},
        {"1.5e-7", "1.5e-7"},
        {"1e-7", "1e-7"},
        {"1e20", "100000000000000000000"},
        {"1.2345678901234568e20", "123456789012345680000"},
        {"1e21", "1e+21"},
        {"1.5e300", "1.5e+300"},
        {"5e-324", "5e-324"},
        {"0.30000000000000004", "0.30000000000000004"},
        // Integers in the text stay exact, also beyond what a double holds.
        {"12345678901234567890", "12345678901234567890"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"9007199254740993", "9007199254740993"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Wrapping each number in an array under "n" lets one case check the indexed path read,
        // get_member in JSON form, and the full written text.
        const JsonDocument document = parsed("{\"n\":[" + std::string(c.json) + "]}");
        EXPECT_EQ(document.get_property("n[0]"), c.text);
        EXPECT_EQ(document.get_member(0, "n", true), c.text);
        EXPECT_EQ(document.to_text(), "{\"n\":[" + std::string(c.text) + "]}");
        EXPECT_EQ(document.type_of("n[0]"), kJsonNumber);
    }
}

// NaN and infinity are not stored at all, and neither is a member under a missing parent, so only
// four members appear in the written text.
TEST(JsonDocument, StoresAndReadsNumbers) {
    JsonDocument document;
    document.set_property_number("three", 3.0);
    document.set_property_number("sum", 0.1 + 0.2);
    document.set_property_number("big", 1e21);
    document.set_property_number("zero", -0.0);
    document.set_property_number("nan", std::numeric_limits<double>::quiet_NaN());
    document.set_property_number("infinite", std::numeric_limits<double>::infinity());
    document.set_property_number("missing.x", 1);
    EXPECT_EQ(document.to_text(),
              "{\"three\":3,\"sum\":0.30000000000000004,\"big\":1e+21,\"zero\":0}");
    EXPECT_EQ(document.get_number("sum"), 0.1 + 0.2);
    // An absent member reads as 0 from get_number.
    EXPECT_EQ(document.get_number("nan"), 0);

    const JsonDocument answer = parsed("{\"n\":-7,\"u\":18446744073709551615,\"s\":\"12\"}");
    EXPECT_EQ(answer.get_number("n"), -7);
    EXPECT_EQ(answer.get_number("u"), 18446744073709551615.0);
    // A string is not converted, so "12" reads as 0, the same as a missing path.
    EXPECT_EQ(answer.get_number("s"), 0);
    EXPECT_EQ(answer.get_number("x.y"), 0);
}

struct EscapeCase {
    std::string_view json;
    std::string_view written;
};

// \/ is written as a plain slash, and escapes for characters the local text can hold come out as
// local bytes.
TEST(JsonDocument, EscapesStringsAsJsonStringifyDoes) {
    const std::vector<EscapeCase> cases = {
        {R"("a\"b\\c")", R"("a\"b\\c")"},
        {R"("\b\f\n\r\t\u0001")", R"("\b\f\n\r\t\u0001")"},
        {R"("\/")", R"("/")"},
        // Invisible and line-breaking characters stay escaped.
        {R"("\u007f\u00ad\u200c\u2028\ufeff\uffff")", R"("\u007f\u00ad\u200c\u2028\ufeff\uffff")"},
        {R"("\u4e2d\u6587")", "\"\xD6\xD0\xCE\xC4\""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case parses the JSON text and compares what to_text writes back.
        EXPECT_EQ(parsed(c.json).to_text(), c.written);
    }
}

TEST(JsonDocument, KeepsLocalTextThroughARoundTrip) {
    JsonDocument document;
    // The trailing single quote and backslash check that only the backslash is escaped when
    // written.
    const std::string text = std::string(kGbkChinese) + std::string(kGbkNote) + "'\\";
    document.set_property(kGbkName, text);
    EXPECT_EQ(document.get_property(kGbkName), text);
    EXPECT_EQ(document.to_text(), "{\"" + std::string(kGbkName) + "\":\"" +
                                      std::string(kGbkChinese) + std::string(kGbkNote) +
                                      "'\\\\\"}");
    JsonDocument copy;
    // Parsing the written text gives back the same value and a single member whose name is still
    // in local text.
    copy.parse(document.to_text());
    EXPECT_EQ(copy.get_property(kGbkName), text);
    std::vector<Text> names;
    copy.member_names(names);
    EXPECT_EQ(names, std::vector<Text>{Text(kGbkName)});
}

// One answer for the reading tests: every kind of member and step.
constexpr std::string_view kAnswer = R"({"data":{"ugclist":[{"title":"t0","shareid":"s0"},)"
                                     R"({"title":"t1","n":5}],"none":null,"s":"str","flag":true,)"
                                     R"("obj":{"3":"three","a-b":1}},"arr":[[1,2],[3]]})";

// plain is the get_property result, json is the result in JSON form, and present is the
// has_property result.
struct ReadCase {
    std::string_view path;
    std::string_view plain;
    std::string_view json;
    bool present; // there and not null
};

// Plain reads give text for strings, numbers and booleans, and empty text for objects, arrays and
// null. JSON reads give "null" for null and empty text only when the path finds nothing. An index
// on an object reads the member of that name. Indexes must be plain decimal with no leading zero
// or spaces, and a name such as "a-b" is not a valid step.
TEST(JsonDocument, GetPropertyFollowsMemberAndIndexSteps) {
    const std::vector<ReadCase> cases = {
        {"data.ugclist[0].title", "t0", "\"t0\"", true},
        {"data.ugclist[1].n", "5", "5", true},
        {"data.obj[3]", "three", "\"three\"", true},
        {"arr[1][0]", "3", "3", true},
        {"arr[0]", "", "[1,2]", true},
        {"data.ugclist[1]", "", "{\"title\":\"t1\",\"n\":5}", true},
        {"data.s", "str", "\"str\"", true},
        {"data.flag", "true", "true", true},
        {"data.none", "", "null", false},
        {"data.missing", "", "", false},
        {"data.ugclist[1].shareid", "", "", false},
        {"data.ugclist[2].title", "", "", false},
        {"data.missing.x", "", "", false},
        {"data.s.length", "", "", false},
        {"data.s[0]", "", "", false},
        // Text that is not a member path reads nothing.
        {"", "", "", false},
        {"data.ugclist[-1].title", "", "", false},
        {"data.ugclist[x].title", "", "", false},
        {"data.ugclist[01].title", "", "", false},
        {"data.ugclist[ 0].title", "", "", false},
        {"data.ugclist[99999999999999999999].title", "", "", false},
        {"data['s']", "", "", false},
        {"data.obj.a-b", "", "", false},
        {"data..s", "", "", false},
        {"data.", "", "", false},
        {".data", "", "", false},
        {"data.s;x", "", "", false},
        {"1data", "", "", false},
    };
    const JsonDocument document = parsed(kAnswer);
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(document.get_property(c.path), c.plain);
        EXPECT_EQ(document.get_property(c.path, true), c.json);
        // get_property_json does not take an empty path or a leading index, so those cases skip
        // it.
        if (!c.path.empty() && c.path[0] != '[') {
            EXPECT_EQ(document.get_property_json(c.path), c.json);
        }
        EXPECT_EQ(document.has_property(c.path), c.present);
    }
}

// Each member read through the walk gives what the full path gives, for every
// kind of element an array may hold.
TEST(JsonDocument, WalkingAnArrayReadsWhatTheFullPathsRead) {
    // The seven elements are two objects, null, a number, a string, an array and an empty object.
    // This covers every kind of element the walk can hand out.
    const std::string answer =
        std::string(R"({"data":{"ugclist":[{"title":"t0","shareid":"s0"},)") + R"({"title":")" +
        std::string(kGbkChinese) + R"(","n":5,"sub":{"a":[1,{"b":null}]}},null,7,"x",[1,2],{}]}})";
    // The names include nested paths, absent names, the invalid step "a-b" and the empty path, so
    // misses and invalid text are compared too.
    const std::vector<std::string> members = {"title",      "shareid",  "n",    "sub", "sub.a[1]",
                                              "sub.a[1].b", "sub.a[0]", "none", "a-b", ""};
    const JsonDocument document = parsed(answer);
    std::vector<int> visited;
    const int count =
        document.for_each_element("data.ugclist", [&](int index, const JsonElement& element) {
            visited.push_back(index);
            for (const std::string& member : members) {
                const std::string path = "data.ugclist[" + std::to_string(index) + "]." + member;
                SCOPED_TRACE(path);
                EXPECT_EQ(element.get_property(member), document.get_property(path));
                EXPECT_EQ(element.get_property(member, true), document.get_property(path, true));
            }
        });
    // The walk returns how many elements it visited.
    EXPECT_EQ(count, 7);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    // Only an array is walked.
    for (const std::string_view path : {"data", "data.missing", "nodata.x", "data.ugclist[1].n"}) {
        SCOPED_TRACE(path);
        // For an object, a missing member, a missing parent or a number, the walk returns 0 and
        // never calls the callback.
        EXPECT_EQ(document.for_each_element(path, [](int, const JsonElement&) { FAIL(); }), 0);
    }
    // An empty path walks the whole value when that value is an array.
    EXPECT_EQ(parsed("[1,2]").for_each_element({}, [](int, const JsonElement&) {}), 2);
}

struct ShapeCase {
    std::string_view path;
    int count;
    int type;
};

// Counts are the members of an object or array, and 0 for strings, numbers and booleans. A missing
// or null end gives -2 with kJsonNullOrMissing. A path broken earlier gives 0 with kJsonOther. A
// member step on a string at the last step counts as a missing end, but a step past null does not.
TEST(JsonDocument, CountsAndTypesTellAMissingEndFromABrokenPath) {
    const std::vector<ShapeCase> cases = {
        {"", 2, kJsonObject},
        {"data", 5, kJsonObject},
        {"data.ugclist", 2, kJsonArray},
        {"data.obj", 2, kJsonObject},
        {"data.s", 0, kJsonString},
        {"data.ugclist[1].n", 0, kJsonNumber},
        {"data.flag", 0, kJsonOther},
        // Missing or null at the end of the path.
        {"data.none", -2, kJsonNullOrMissing},
        {"data.missing", -2, kJsonNullOrMissing},
        {"data.ugclist[5]", -2, kJsonNullOrMissing},
        {"data.s.x", -2, kJsonNullOrMissing},
        // Broken before the last step, or not a path at all.
        {"nodata.ugclist", 0, kJsonOther},
        {"data.none.x", 0, kJsonOther},
        {"data.ugclist[5].title", 0, kJsonOther},
        {"data.ugclist[-1]", 0, kJsonOther},
        {"[0]", 0, kJsonOther},
        {"data ugclist", 0, kJsonOther},
    };
    const JsonDocument document = parsed(kAnswer);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(document.get_member_count(c.path), c.count);
        EXPECT_EQ(document.type_of(c.path), c.type);
    }
}

// A blank parse leaves no value, and it counts and types the same as null for the whole value.
TEST(JsonDocument, TypeOfAndCountOfTheWholeValue) {
    struct Case {
        std::string_view value;
        int count;
        int type;
    };
    const std::vector<Case> cases = {
        {"[1,2]", 2, kJsonArray},     {"{}", 0, kJsonObject},           {"\"s\"", 0, kJsonString},
        {"2.5", 0, kJsonNumber},      {"null", -2, kJsonNullOrMissing}, {"true", 0, kJsonOther},
        {"", -2, kJsonNullOrMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        JsonDocument document;
        document.parse(c.value);
        EXPECT_EQ(document.get_member_count(), c.count);
        EXPECT_EQ(document.type_of(), c.type);
    }
    // With no value at all every member path breaks.
    JsonDocument empty;
    empty.parse("");
    EXPECT_EQ(empty.get_member_count("a"), 0);
    EXPECT_EQ(empty.type_of("a"), kJsonOther);
}

TEST(JsonDocument, LeadingIndexReadsAnArrayValue) {
    // A leading "[n]" indexes the array value itself, for get_property, get_member and
    // get_property_object.
    const JsonDocument document = parsed(R"([{"title":"x"},2])");
    EXPECT_EQ(document.get_property("[0].title"), "x");
    EXPECT_EQ(document.get_property("[1]"), "2");
    EXPECT_EQ(document.get_property("[0]", true), "{\"title\":\"x\"}");
    EXPECT_EQ(document.get_property("[0]", true), document.get_member(0, {}, true));
    EXPECT_EQ(document.get_property("[1]"), document.get_member(1));
    EXPECT_EQ(document.get_property_object("[0]").to_text(), "{\"title\":\"x\"}");
    // Only these two reads take a leading index.
    EXPECT_EQ(document.get_property_json("[0]"), "");
    EXPECT_FALSE(document.has_property("[1]"));
    EXPECT_EQ(document.get_member(0, "[0]"), "");
}

struct StoreCase {
    std::string_view key;
    std::string_view value;
    bool raw;
    std::string_view after; // to_text afterwards
};

constexpr std::string_view kStoreStart = R"({"a":{"b":1},"list":[1,2]})";

// Plain values are stored as strings with backslashes escaped on writing. Raw values are parsed as
// JSON, and raw empty text stores {}. An index on an object sets the member of that name. An index
// on an array may replace an element or append at exactly the current length. Any other write
// leaves the whole value unchanged.
TEST(JsonDocument, SetPropertyStoresTextOrJsonValues) {
    const std::vector<StoreCase> cases = {
        {"c", "x", false, R"({"a":{"b":1},"list":[1,2],"c":"x"})"},
        {"a.b", "it's \\n", false, R"({"a":{"b":"it's \\n"},"list":[1,2]})"},
        {"a.b", "", false, R"({"a":{"b":""},"list":[1,2]})"},
        {"a.b", "{\"x\":[1]}", true, R"({"a":{"b":{"x":[1]}},"list":[1,2]})"},
        {"a.b", "", true, R"({"a":{"b":{}},"list":[1,2]})"},
        {"a.b", "null", true, R"({"a":{"b":null},"list":[1,2]})"},
        {"a[7]", "x", false, R"({"a":{"b":1,"7":"x"},"list":[1,2]})"},
        {"list[0]", "x", false, R"({"a":{"b":1},"list":["x",2]})"},
        {"list[2]", "3", true, R"({"a":{"b":1},"list":[1,2,3]})"},
        // Failures leave the value as it was.
        {"a.b", "{bad", true, kStoreStart},
        {"a.b", "'x'", true, kStoreStart},
        {"missing.b", "x", false, kStoreStart},
        {"a.b.c", "x", false, kStoreStart},
        {"list[5]", "x", false, kStoreStart},
        {"list.x", "x", false, kStoreStart},
        {"", "x", false, kStoreStart},
        {"[0]", "x", false, kStoreStart},
        {"a b", "x", false, kStoreStart},
        {"a;b", "x", false, kStoreStart},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.value << " raw " << c.raw);
        JsonDocument document = parsed(kStoreStart);
        // Every case starts from a freshly parsed kStoreStart, so a refused write shows up as that
        // text unchanged.
        document.set_property(c.key, c.value, c.raw);
        EXPECT_EQ(document.to_text(), c.after);
    }
}

// Unlike set_property with raw set, empty text stores nothing here. The single-quoted value is
// refused and 2.50 is written back as 2.5.
TEST(JsonDocument, SetPropertyRawTakesJsonLiterals) {
    JsonDocument document;
    document.set_property_raw("a", "[1,\"x\"]");
    document.set_property_raw("b", "true");
    document.set_property_raw("c", "");
    document.set_property_raw("d", "'x'");
    document.set_property_raw("a[0]", "2.50");
    EXPECT_EQ(document.to_text(), R"({"a":[2.5,"x"],"b":true})");
}

struct AddCase {
    std::string_view value;
    std::string_view path;
    bool raw;
    std::string_view after;
};

constexpr std::string_view kAddStart = R"({"list":[1],"n":5,"z":null,"o":{"k":1}})";

// An array gets the value appended. A present number or object is replaced by a one-element array,
// and raw empty text turns it into an empty array. The empty path does the same to the whole
// value. Missing or null targets, bad raw JSON, "1,2" (not a single value) and invalid paths
// change nothing.
TEST(JsonDocument, AddMemberAppendsToAnArray) {
    const std::vector<AddCase> cases = {
        {"2", "list", true, R"({"list":[1,2],"n":5,"z":null,"o":{"k":1}})"},
        {"2", "list", false, R"({"list":[1,"2"],"n":5,"z":null,"o":{"k":1}})"},
        {"", "list", false, R"({"list":[1,""],"n":5,"z":null,"o":{"k":1}})"},
        {"v", "n", false, R"({"list":[1],"n":["v"],"z":null,"o":{"k":1}})"},
        {"{}", "o", true, R"({"list":[1],"n":5,"z":null,"o":[{}]})"},
        {"", "n", true, R"({"list":[1],"n":[],"z":null,"o":{"k":1}})"},
        {"v", "", false, R"(["v"])"},
        {"v", "missing", false, kAddStart},
        {"v", "z", false, kAddStart},
        {"v", "missing.x", false, kAddStart},
        {"{bad", "list", true, kAddStart},
        {"1,2", "list", true, kAddStart},
        {"v", "list[", false, kAddStart},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " += " << c.value << " raw " << c.raw);
        JsonDocument document = parsed(kAddStart);
        document.add_member(c.value, c.path, c.raw);
        EXPECT_EQ(document.to_text(), c.after);
    }
    // A null whole value is not turned into an array, unlike a null-free number or object.
    JsonDocument null_value;
    null_value.reset(kJsonNullOrMissing);
    null_value.add_member("v");
    EXPECT_EQ(null_value.to_text(), "null");
}

struct MemberCase {
    std::string_view value;
    int index;
    std::string_view path;
    bool as_json;
    std::string_view expected;
};

// On an array, get_member reads by position, and an index that is out of range or negative gives
// empty text. On an object, the index is read as a member name, so -1 finds the member "-1".
TEST(JsonDocument, ReadsElementsByIndex) {
    constexpr std::string_view array = R"(["a",{"k":[1,2]},3])";
    constexpr std::string_view object = R"({"list":[5,6],"-1":"minus"})";
    const std::vector<MemberCase> cases = {
        {array, 0, "", false, "a"},
        {array, 2, "", false, "3"},
        {array, 1, "", true, R"({"k":[1,2]})"},
        {array, 3, "", false, ""},
        {array, -1, "", false, ""},
        {array, 0, "x", false, ""},
        {object, 1, "list", false, "6"},
        {object, -1, "", false, "minus"},
        {object, 0, "list.x", false, ""},
    };
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.path << " [" << c.index << "]");
        EXPECT_EQ(parsed(c.value).get_member(c.index, c.path, c.as_json), c.expected);
    }
}

TEST(JsonDocument, MemberObjectsAreIndependentCopies) {
    JsonDocument document = parsed(R"({"a":{"b":"x"},"list":[{"k":1}],"none":null})");
    // The member comes back as its own copy, so writing to it leaves the parent document as it
    // was.
    JsonDocument member = document.get_property_object("a");
    member.set_property("b", "changed");
    EXPECT_EQ(document.get_property("a.b"), "x");
    EXPECT_EQ(member.to_text(), R"({"b":"changed"})");

    // The copy is made at the time of the call, so later writes to the parent do not reach it.
    JsonDocument element = document.get_member_object(0, "list");
    document.set_property("list[0].k", "2", true);
    EXPECT_EQ(element.to_text(), R"({"k":1})");

    // A member that is not there gives a document without a value.
    for (const JsonDocument& nothing :
         {document.get_property_object("missing"), document.get_property_object("a.b.c.d"),
          document.get_member_object(5, "list"), document.get_member_object(0, "missing")}) {
        // A missing member gives a document with no value, so it writes empty text rather than
        // "null". That is unlike a null member, shown below.
        EXPECT_EQ(nothing.to_text(), "");
        EXPECT_EQ(nothing.type_of(), kJsonNullOrMissing);
        EXPECT_EQ(nothing.get_property("b"), "");
    }
    EXPECT_EQ(document.get_property_object("none").to_text(), "null");
    EXPECT_EQ(document.get_property_object("a.b").to_text(), "\"x\"");
}

// Unlike the member copies, a copied JsonDocument shares its value, so a write or a reset through
// either one is seen by both.
TEST(JsonDocument, CopiesShareTheValue) {
    JsonDocument document;
    JsonDocument copy = document;
    copy.set_property("x", "1");
    EXPECT_EQ(document.get_property("x"), "1");
    document.reset(kJsonArray);
    EXPECT_EQ(copy.to_text(), "[]");
}

TEST(JsonDocument, SetAndDeleteMembersOfTheValue) {
    struct Case {
        int index;
        std::string_view value;
        bool raw;
        std::string_view after;
    };
    constexpr std::string_view start = R"(["a","b"])";
    // set_member replaces an element in range and appends at exactly the current length. A larger
    // or negative index, bad raw JSON or raw empty text changes nothing.
    const std::vector<Case> cases = {
        {0, "x", false, R"(["x","b"])"}, {2, "{}", true, R"(["a","b",{}])"}, {3, "x", false, start},
        {-1, "x", false, start},         {0, "{bad", true, start},           {0, "", true, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " = " << c.value << " raw " << c.raw);
        JsonDocument document = parsed(start);
        document.set_member(c.index, c.value, c.raw);
        EXPECT_EQ(document.to_text(), c.after);
    }
    JsonDocument object;
    // On the fresh object, the index becomes a member name.
    object.set_member(2, "x");
    EXPECT_EQ(object.to_text(), R"({"2":"x"})");

    JsonDocument array = parsed("[1,2,3]");
    // An index that is out of range or negative deletes nothing.
    array.delete_member(3);
    array.delete_member(-1);
    EXPECT_EQ(array.to_text(), "[1,2,3]");
    array.delete_member(0);
    EXPECT_EQ(array.to_text(), "[2,3]");
    // An object has no member "0", so nothing is deleted from it.
    object.delete_member(0);
    EXPECT_EQ(object.to_text(), R"({"2":"x"})");
}

TEST(JsonDocument, ResetSetValueAndClearReplaceTheWholeValue) {
    // Null, object and array reset to an empty value of that kind. Every other code in the list,
    // including kJsonString and kJsonOther, leaves "[1]" in place.
    const std::vector<std::pair<int, std::string_view>> resets = {
        {kJsonNullOrMissing, "null"}, {kJsonObject, "{}"}, {kJsonArray, "[]"}, {3, "[1]"},
        {kJsonString, "[1]"},         {kJsonOther, "[1]"},
    };
    for (const auto& [type, after] : resets) {
        SCOPED_TRACE(type);
        JsonDocument document = parsed("[1]");
        document.reset(type);
        EXPECT_EQ(document.to_text(), after);
    }

    JsonDocument document;
    document.set_value("it's", false);
    EXPECT_EQ(document.to_text(), "\"it's\"");
    // Raw empty text and unparsable raw text are both refused, so the string stored before stays.
    document.set_value("", true);
    document.set_value("[1", true);
    EXPECT_EQ(document.to_text(), "\"it's\"");
    document.set_value("[1,{}]", true);
    EXPECT_EQ(document.to_text(), "[1,{}]");
    // clear returns the value to an empty object.
    document.clear();
    EXPECT_EQ(document.to_text(), "{}");
    // init after a blank parse (which leaves no value) also gives an empty object.
    document.parse("");
    document.init();
    EXPECT_EQ(document.to_text(), "{}");
}

TEST(JsonDocument, MemberNamesInOrder) {
    const JsonDocument document =
        parsed(std::string(R"({"b":1,"a":{"x,y":1},"list":[7,8],"s":"t",")") +
               std::string(kGbkName) + "\":3}");
    // The stale entry checks that member_names empties the vector before filling it.
    std::vector<Text> names = {"stale"};
    document.member_names(names);
    // Object names come back in the order they appear in the text, including names in local text.
    EXPECT_EQ(names, (std::vector<Text>{"b", "a", "list", "s", Text(kGbkName)}));
    document.member_names(names, "a");
    // A name containing a comma comes back whole.
    EXPECT_EQ(names, std::vector<Text>{"x,y"});
    document.member_names(names, "list");
    // An array gives its indexes as decimal names.
    EXPECT_EQ(names, (std::vector<Text>{"0", "1"}));
    for (std::string_view nothing : {"s", "missing", "missing.x", "a b"}) {
        SCOPED_TRACE(nothing);
        names = {"stale"};
        // A string, a missing member, a missing parent or invalid path text all give an empty
        // list.
        document.member_names(names, nothing);
        EXPECT_TRUE(names.empty());
    }
}

TEST(JsonDocument, VeryLongPathsFailQuietly) {
    // The path has 100001 steps, and each read or write through it must fail without changing the
    // value.
    std::string path = "a";
    for (int i = 0; i < 100000; ++i) {
        path += ".a[0]";
    }
    JsonDocument document = parsed(R"({"a":{"a":[1]}})");
    EXPECT_EQ(document.get_property(path), "");
    EXPECT_EQ(document.get_member_count(path), 0);
    EXPECT_EQ(document.type_of(path), kJsonOther);
    document.set_property(path, "x");
    document.add_member("x", path);
    EXPECT_EQ(document.to_text(), R"({"a":{"a":[1]}})");
    EXPECT_EQ(document.get_property(std::string(100000, 'a')), "");
    // An index of 10000 digits cannot be read as a number, so the path reads nothing.
    EXPECT_EQ(document.get_property("a.a[" + std::string(10000, '9') + "]"), "");
}

// The homepage answer as the song list reads it: recoded to GBK, titles partly
// as GBK text and partly as JSON escapes.
std::string homepage_answer(int songs) {
    // Some titles are given as local bytes and some as JSON escapes, including a surrogate pair
    // and escaped quotes, so both kinds must read back as local text.
    const std::vector<std::string> titles = {
        "\xC7\xE7\xCC\xEC",                 // 晴天
        "\xB5\xBE\xCF\xE3",                 // 稻香
        "\xC6\xDF\xC0\xEF\xCF\xE3",         // 七里香
        "\xB8\xE6\xB0\xD7\xC6\xF8\xC7\xF2", // 告白气球
        "\xBC\xF2\xB5\xA5\xB0\xAE",         // 简单爱
        "\xD2\xB9\xC7\xFA",                 // 夜曲
        "\\u4e2d\\u6587",                   // 中文
        "\\ud83c\\udfb5 \\\"live\\\"",      // U+1F3B5 "live"
    };
    // titles is indexed by k, so songs may be at most 8.
    std::string answer = "{\"code\":0,\"data\":{\"nickname\":\"\xB8\xE8\xCA\xD6\",\"ugclist\":[";
    for (int k = 0; k < songs; ++k) {
        answer += k == 0 ? "" : ",";
        answer += R"({"title":")" + titles[static_cast<size_t>(k)] + R"(","shareid":"sid)" +
                  std::to_string(k) + R"(","time":1600000000})";
    }
    return answer + "],\"has_more\":1}}";
}

TEST(JsonDocument, SongListCallingOrder) {
    const std::vector<std::string> expected_titles = {
        "\xC7\xE7\xCC\xEC",         "\xB5\xBE\xCF\xE3",
        "\xC6\xDF\xC0\xEF\xCF\xE3", "\xB8\xE6\xB0\xD7\xC6\xF8\xC7\xF2",
        "\xBC\xF2\xB5\xA5\xB0\xAE", "\xD2\xB9\xC7\xFA",
        std::string(kGbkChinese),   std::string(kGbkNote) + " \"live\"",
    };
    JsonDocument document;
    document.parse(homepage_answer(8));
    // The count is taken once and bounds the indexed reads below, as a caller walking the list
    // would do.
    const int count = document.get_member_count("data.ugclist");
    ASSERT_EQ(count, 8);
    for (int n = 0; n < count; ++n) {
        SCOPED_TRACE(n);
        const std::string element = "data.ugclist[" + std::to_string(n) + "]";
        EXPECT_EQ(document.get_property(element + ".title"),
                  expected_titles[static_cast<size_t>(n)]);
        EXPECT_EQ(document.get_property(element + ".shareid"), "sid" + std::to_string(n));
    }
    // Index 8 is one past the end, so both reads give empty text.
    EXPECT_EQ(document.get_property("data.ugclist[8].title"), "");
    EXPECT_EQ(document.get_property("data.ugclist[8].shareid"), "");
    EXPECT_EQ(document.get_member_count("data.ugclist"), 8);
    EXPECT_EQ(document.get_property("data.nickname"), "\xB8\xE8\xCA\xD6");

    // A failed answer reads as no songs at all.
    JsonDocument failed;
    failed.parse(R"({"code":1000,"msg":"bad uid"})");
    // EXPECT_LT(…, 1) accepts both 0 and -2, so a caller checking for at least one song treats a
    // missing list and a broken path alike.
    EXPECT_LT(failed.get_member_count("data.ugclist"), 1);
    // A function-call wrapper around the JSON is not JSON, so the parse fails and the value is
    // null.
    failed.parse("callback_0(" + homepage_answer(2) + ")");
    EXPECT_LT(failed.get_member_count("data.ugclist"), 1);
    EXPECT_EQ(failed.get_property("data.ugclist[0].title"), "");
}

} // namespace
} // namespace velluno
