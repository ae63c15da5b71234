#include "text/charset.h"
#include "text/json_document.h"
#include "text/json_object_members.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velluno {
namespace {

constexpr std::array<std::string_view, 2> kNames{"code", "msg"};

using Members = std::optional<std::vector<std::optional<std::string>>>;

// What a parsed document says of the same text: nothing unless it holds an
// object, else each member's plain text when it is there and not null.
Members members_by_document(std::string_view text) {
    JsonDocument document;
    if (!document.parse(utf8_to_local(text)) || document.type_of() != kJsonObject) {
        return std::nullopt;
    }
    std::vector<std::optional<std::string>> members;
    members.reserve(kNames.size());
    for (const std::string_view name : kNames) {
        members.push_back(document.has_property(name)
                              ? std::optional(local_to_utf8(document.get_property(name)))
                              : std::nullopt);
    }
    return members;
}

std::string nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

std::string object_of_members(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":0";
    }
    return text + "}";
}

// Reading two members without building the value gives what a parsed
// document gives, for every kind of value and for text that is no object. The
// document reads local text; the reader gets that text's UTF-8 form.
TEST(JsonObjectMembers, ReadAsAParsedDocumentReadsThem) {
    const std::vector<std::string> texts = {
        R"({"code":0,"msg":"ok"})",
        R"({"code":"0"})",
        R"({"code":-0})",
        R"({"code":0.0,"msg":null})",
        R"({"code":1.5e3,"msg":"\u597d\ud83d\udc1f \"q\""})",
        R"({"code":-12,"msg":12345678901234567890})",
        R"({"code":18446744073709551616})",
        R"({"code":1e-7})",
        R"({"code":true,"msg":false})",
        R"({"code":null,"msg":"x"})",
        R"({"code":[1,{"code":0}],"msg":{"a":1}})",
        R"({"code":{},"msg":[]})",
        R"({"code":1,"code":null})",
        R"({"code":null,"code":2,"msg":"a","msg":"b"})",
        R"({"data":{"code":7,"msg":"inner"}})",
        R"({"msg":"no code"})",
        "{}",
        " \n{\"code\":3}\t",
        "[{\"code\":0}]",
        "\"code\"",
        "0",
        "null",
        "",
        "   ",
        R"({"code":0} x)",
        R"({"code":0,})",
        R"({"code":1e400})",
        "{\"code\":\"\xFF\"}",
        "{\"code\":\"a\nb\"}",
        R"({"code":01})",
        "{\"code\":0,\"deep\":" + nested(511) + "}",
        "{\"code\":0,\"deep\":" + nested(512) + "}",
        nested(512),
        object_of_members(4096),
        object_of_members(4097),
        "{\"code\":5,\"inner\":" + object_of_members(4097) + "}",
        R"({"code":"a\"b\\c\/d\b\f\n\r\t","msg":"\u0041"})",
        R"({"co\u0064e":4,"msg":"escaped name"})",
        R"({"c\/de":4})",
        R"({"code":123456789012345678,"msg":1234567890123456789})",
        R"({"code":-1234567890123456789012})",
        R"({"code":0.1234567890123456789,"msg":-0.0})",
        R"({"code":1E2})",
        R"({"code":1.})",
        R"({"code":.5})",
        R"({"code":-})",
        R"({"code":+1})",
        R"({"code":tru})",
        R"({"code":truex})",
        R"({"code":0,"msg":nul})",
        "\xEF\xBB\xBF{\"code\":6}",
        "{\"code\":0,\"msg\":\"\xE5\xA5\xBD\xF0\x9F\x90\x9F\"}",
        "{\"code\":[" + nested(510) + "]}",
        "{\"code\":[" + nested(511) + "]}",
        "{\"a\":{\"b\":[1,2,{\"code\":9}]},\"code\":\"ok\",\"msg\":[\"x\"]}",
        "{\"code\" : 7 , \"msg\" :\t\"spaced\"\r\n}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_EQ(json_object_members(local_to_utf8(utf8_to_local(text)), kNames),
                  members_by_document(text));
    }
}

// Every single-byte change and every deletion of a short answer: the quick
// pass vouches only for what the parser reads, and reads it the same way.
TEST(JsonObjectMembers, ReadEveryChangeOfAShortAnswerAsAParsedDocumentDoes) {
    const std::string answer =
        "{\"code\":-10,\"msg\":\"no\\\"s\u00e9\xE5\xA5\xBD\",\"data\":[1.5,true,null,{}]}";
    const std::string bytes =
        std::string("\"\\{}[],:01-.eE+tnu \n\x1F\x7F") + std::string("\0\x80\xC3\xE4\xEF\xFF", 6);
    const auto read_alike = [](const std::string& text) {
        return json_object_members(local_to_utf8(utf8_to_local(text)), kNames) ==
               members_by_document(text);
    };
    for (std::size_t at = 0; at < answer.size(); ++at) {
        std::string without = answer;
        without.erase(at, 1);
        ASSERT_TRUE(read_alike(without)) << without;
        for (const char byte : bytes) {
            std::string changed = answer;
            changed[at] = byte;
            ASSERT_TRUE(read_alike(changed)) << changed;
        }
    }
}

} // namespace
} // namespace velluno
