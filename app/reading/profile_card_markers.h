#pragma once

#include <array>
#include <string_view>

namespace velluno {

// How each line of the profile card is read from the homepage answer. The
// markers fix the layout the service answers in: the nickname before
// "sCityId", "age" as the first key of its object, "level" between a text
// value and "levelname". A text value runs to its closing quote and is shown
// with its escapes resolved; a number is the raw text up to its right marker.
enum class CardValue { text, number };

struct CardLine {
    std::string_view label; // UTF-8
    std::string_view left;
    std::string_view right;
    CardValue kind;
};

// The singer's nickname, the card's second line.
inline constexpr CardLine kNicknameLine{"昵称:", "\",\"nickname\":\"", "\",\"sCityId\":\"",
                                        CardValue::text};

// The card's lines from top to bottom.
inline constexpr std::array kCardLines{
    CardLine{"UID:", "kge_uid\":\"", "\"", CardValue::text},
    kNicknameLine,
    CardLine{"年龄:", "{\"age\":", ",", CardValue::number},
    CardLine{"等级:", "\",\"level\":", ",\"levelname\":\"", CardValue::number},
    CardLine{"等级名:", "levelname\":\"", "\"", CardValue::text},
    CardLine{"粉丝:", "follower\":", ",", CardValue::number},
    CardLine{"关注:", "following\":", ",", CardValue::number},
};

} // namespace velluno
