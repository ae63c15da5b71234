/*
 * Tests RegexObject and Utf8Matches. RegexObject compiles a pattern and runs it over local text,
 * storing every match and its capture groups for reading by one-based match index and group
 * number, for replace, and as UTF-8 through submatch_utf8. Utf8Matches runs the same pattern over
 * a subject's UTF-8 form. Each run replaces all earlier results, and a pattern that fails to
 * compile leaves an object that reads as empty but still reports its pattern text. By default
 * matching ignores case, lets ^ and $ work per line and finds every match. Runs stop at bounds on
 * capture groups, stored spans and backtracking. Copies keep their own results, and compiled
 * patterns are shared between objects and threads.
 */
#include "text/charset.h"
#include "text/regex_object.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace velluno {
namespace {

// The options of the comment and emoticon steps.
constexpr RegexOptions kCommentOptions{
    .case_sensitive = false, .multiline = false, .global = true, .expand_quote_marker = true};

// The comment pattern as the program first wrote it, quotes escaped.
constexpr std::string_view kCommentPattern =
    "content\\\":\\\"(.*?)\\\",\n\\\"is_owner\\\":.*?,\n\\\"uid\\\":\\\".*?\\\",\n"
    "\\\"nick\\\":\\\"(.*?)\\\"";

// U+FFFD, which stands in for bytes that are no character, in local text.
const Text kReplacementCharacter = "\x84\x31\xA4\x37";

// Lets the tables be written as readable UTF-8 while the regex receives local bytes.
Text gbk(std::string_view utf8) {
    return utf8_to_local(utf8);
}

// Per match: the whole match, then each group.
using MatchList = std::vector<std::vector<Text>>;

// Match indices run from 1 to match_count and groups from 1 to submatch_count. A group that took
// no part comes out as an empty string, as the "(a)|(b)" case shows.
MatchList read_matches(const RegexObject& regex) {
    MatchList matches;
    for (int index = 1; index <= regex.match_count(); ++index) {
        std::vector<Text> match{regex.match_text(index)};
        for (int group = 1; group <= regex.submatch_count(); ++group) {
            match.push_back(regex.submatch_text(index, group));
        }
        matches.push_back(std::move(match));
    }
    return matches;
}

// Options written as {} take the defaults the cases rely on: any letter case, multiline and
// global.
struct RunCase {
    std::string name;
    Text pattern;
    Text subject;
    RegexOptions options;
    MatchList expected;
};

TEST(RegexObject, FindsMatchesAndGroups) {
    // Traces of some cases: in share_uid, uid= is found inside share_uid= and the greedy .* runs
    // to the line's end, so one match covers both. With "x*" on "abc" there are empty matches at
    // offsets 0, 1, 2 and 3. With "|b" on "b" the empty match at 0 is followed by "b" tried at the
    // same offset, then an empty match at the end.
    const std::vector<RunCase> cases = {
        {"uid from an address",
         "uid=(.*)",
         "http://host/u?uid=abc&x=1",
         {},
         {{"uid=abc&x=1", "abc&x=1"}}},
        {"uid key in capitals", "uid=(.*)", "http://host/u?UID=abc", {}, {{"UID=abc", "abc"}}},
        {"share_uid= comes first",
         "uid=(.*)",
         "http://host/?share_uid=zz&uid=abc",
         {},
         {{"uid=zz&uid=abc", "zz&uid=abc"}}},
        {"a group stops at a line feed",
         "uid=(.*)",
         "uid=abc\nuid=def",
         {},
         {{"uid=abc", "abc"}, {"uid=def", "def"}}},
        {"emoticon tags",
         "em(.*?)/em",
         "[em]e100[/em]x[em]e101[/em]",
         kCommentOptions,
         {{"em]e100[/em", "]e100["}, {"em]e101[/em", "]e101["}}},
        {"an emoticon match may start inside a word",
         "em(.*?)/em",
         "them [em]e1[/em]",
         kCommentOptions,
         {{"em [em]e1[/em", " [em]e1["}}},
        {"the dot matches a carriage return but no line feed", "a.b", "a\nb a\rb", {}, {{"a\rb"}}},
        {"local text is matched by character",
         "\xBA\xC3(.)",
         "\xBA\xDC\xBA\xC3\xCC\xFD",
         {},
         {{"\xBA\xC3\xCC\xFD", "\xCC\xFD"}}},
        {"a repeat counts characters, not bytes", "^.{3}$", gbk("很好听"), {}, {{gbk("很好听")}}},
        {"exact case", "abc", "ABC abc", {.case_sensitive = true}, {{"abc"}}},
        {"first match only", "a", "aaa", {.global = false}, {{"a"}}},
        {"^ at a line start in multiline mode", "^b", "a\nb", {}, {{"b"}}},
        {"^ only at the start otherwise", "^b", "a\nb", {.multiline = false}, {}},
        {"$ only at the very end otherwise", "a$", "a\n", {.multiline = false}, {}},
        {"$ at a line end in multiline mode", "a$", "a\n", {}, {{"a"}}},
        {"empty matches step one character", "x*", "abc", {}, {{""}, {""}, {""}, {""}}},
        {"a double-byte character is one step", "x*", gbk("好"), {}, {{""}, {""}}},
        {"empty alternative", "a|", "abc", {}, {{"a"}, {""}, {""}, {""}}},
        {"a non-empty match is tried where an empty one was found",
         "|b",
         "b",
         {},
         {{""}, {"b"}, {""}}},
        {"empty subject", "x*", "", {}, {{""}}},
        {"quote marker expanded",
         gbk("#引号(.*?)#引号"),
         gbk("\"hi\" #引号yo#引号"),
         kCommentOptions,
         {{"\"hi\"", "hi"}}},
        {"quote marker taken as written by default",
         gbk("#引号(.*?)#引号"),
         gbk("\"hi\" #引号yo#引号"),
         {},
         {{gbk("#引号yo#引号"), "yo"}}},
        {"a group that took no part", "(a)|(b)", "b", {}, {{"b", "", "b"}}},
        {"no match", "z", "abc", {}, {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        RegexObject regex;
        // run reports whether the pattern compiled, not whether anything matched; the "no match"
        // case still returns true.
        ASSERT_TRUE(regex.run(c.pattern, c.subject, c.options));
        EXPECT_EQ(read_matches(regex), c.expected);
    }
}

// The pattern needs a line feed after each field, so the third comment, written on one line, is
// never matched. The capitalised CONTENT and NICK keys match because the options ignore case.
TEST(RegexObject, ReadsCommentsWrittenOnFourLines) {
    const Text answer = gbk("{\"comments\":[{\n"
                            "\"content\":\"好听[em]e100[/em]\",\n"
                            "\"is_owner\":0,\n"
                            "\"uid\":\"u1\",\n"
                            "\"nick\":\"小明\"\n"
                            "},{\n"
                            "\"CONTENT\":\"唱得\\\"真\\\",棒\",\n"
                            "\"is_owner\":1,\n"
                            "\"uid\":\"u2\",\n"
                            "\"NICK\":\"阿\\\"红\"\n"
                            "},{\"content\":\"one line\",\"is_owner\":0,\"uid\":\"u3\","
                            "\"nick\":\"skipped\"}\n"
                            "]}");
    RegexObject regex;
    ASSERT_TRUE(regex.run(kCommentPattern, answer, kCommentOptions));

    ASSERT_EQ(regex.match_count(), 2);
    EXPECT_EQ(regex.submatch_count(), 2);
    EXPECT_EQ(regex.submatch_text(1, 1), gbk("好听[em]e100[/em]"));
    EXPECT_EQ(regex.submatch_text(1, 2), gbk("小明"));
    // The text runs to the quote and comma that end its line; the nickname
    // stops at its escaped quote and keeps the backslash.
    EXPECT_EQ(regex.submatch_text(2, 1), gbk("唱得\\\"真\\\",棒"));
    EXPECT_EQ(regex.submatch_text(2, 2), gbk("阿\\"));
}

// Every bad pattern follows a successful run on the same object. The checks then show that a
// failed run clears the earlier matches rather than leaving them readable.
TEST(RegexObject, RejectsPatternsThatDoNotCompile) {
    const std::vector<Text> patterns = {"(", "a)", "[a", "*a", "a{2,1}", "(?<=a+)b", "a\\C"};
    for (const Text& pattern : patterns) {
        SCOPED_TRACE(pattern);
        RegexObject regex;
        ASSERT_TRUE(regex.run("(a)", "a"));
        EXPECT_FALSE(regex.run(pattern, "aab"));
        EXPECT_EQ(regex.match_count(), 0);
        EXPECT_EQ(regex.submatch_count(), 0);
        EXPECT_EQ(regex.match_text(1), "");
        EXPECT_EQ(regex.submatch_text(1, 1), "");
        EXPECT_EQ(regex.replace("x"), "");
        // The rejected pattern is still reported as given.
        EXPECT_EQ(regex.pattern_text(), pattern);
    }
}

// `piece` written `times` times over.
std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Capture groups count as PCRE2 numbers them: groups that do not capture do
// not count, and the branches of a branch-reset group share their numbers.
TEST(RegexObject, RefusesPatternsWithMoreGroupsThanTheBound) {
    // runs says whether run succeeds. groups is the submatch_count expected afterwards, 0 when the
    // pattern is refused.
    struct Case {
        std::string name;
        Text pattern;
        bool runs;
        std::size_t groups;
    };
    // The last two cases count one group each: a thousand (?:) groups capture nothing, and the
    // 1001 branches of the branch-reset group all share group 1.
    const std::vector<Case> cases = {
        {"groups up to the bound", repeated("()", kRegexMostGroups), true, kRegexMostGroups},
        {"one group past the bound", repeated("()", kRegexMostGroups + 1), false, 0},
        {"named groups up to the bound", "(?J)" + repeated("(?<g>)", kRegexMostGroups), true,
         kRegexMostGroups},
        {"named groups past the bound", "(?J)" + repeated("(?<g>)", kRegexMostGroups + 1), false,
         0},
        {"nested groups past the bound",
         repeated("(", kRegexMostGroups + 1) + repeated(")", kRegexMostGroups + 1), false, 0},
        {"thousands of empty groups", repeated("()", 6000), false, 0},
        {"groups that do not capture", repeated("(?:)", 1000) + "()", true, 1},
        {"a branch-reset group", "(?|" + repeated("()|", 1000) + "())", true, 1},
    };
    // Every pattern here can match empty text, so "ab" gives empty matches at offsets 0, 1 and 2,
    // which is three matches. Replacing them with x gives "xaxbx".
    const Text subject = "ab";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegexObject regex;
        // This earlier run gives a refused pattern results to clear.
        ASSERT_TRUE(regex.run("(a)", subject));
        EXPECT_EQ(regex.run(c.pattern, subject), c.runs);
        EXPECT_EQ(regex.pattern_text(), c.pattern);
        EXPECT_EQ(regex.match_count(), c.runs ? 3 : 0);
        EXPECT_EQ(regex.submatch_count(), static_cast<int>(c.groups));
        EXPECT_EQ(regex.replace("x"), c.runs ? "xaxbx" : "");

        // Utf8Matches applies the same bound on groups.
        Utf8Matches utf8;
        EXPECT_EQ(utf8.run(c.pattern, subject), c.runs);
        EXPECT_EQ(utf8.match_count(), c.runs ? 3 : 0);
    }
}

// A position of -1 marks that no span exists.
TEST(RegexObject, ReadsNothingBeforeTheFirstRun) {
    const RegexObject regex;
    int position = 0;
    EXPECT_EQ(regex.match_count(), 0);
    EXPECT_EQ(regex.submatch_count(), 0);
    EXPECT_EQ(regex.match_text(1, &position), "");
    EXPECT_EQ(position, -1);
    EXPECT_EQ(regex.submatch_text(1, 1), "");
    EXPECT_EQ(regex.pattern_text(), "");
    EXPECT_EQ(regex.replace("x"), "");
}

// The run of "(a)(b)?" over "xa" gives one match at offset 1. Its group 2 took no part, so {1, 2}
// must read like any out-of-range pair: empty text and position -1. Even the extremes of int have
// to be refused.
TEST(RegexObject, GivesNothingForNumbersOutOfRange) {
    struct Case {
        int index;
        int group; // 0: read the whole match
    };
    const std::vector<Case> cases = {{0, 0},       {-1, 0}, {2, 0},       {INT_MAX, 0},
                                     {INT_MIN, 0}, {1, -1}, {1, 3},       {1, INT_MAX},
                                     {1, INT_MIN}, {2, 1},  {INT_MAX, 1}, {0, 1},
                                     {1, 2}}; // group 2 took no part
    RegexObject regex;
    ASSERT_TRUE(regex.run("(a)(b)?", "xa"));
    ASSERT_EQ(regex.match_count(), 1);
    EXPECT_EQ(regex.submatch_count(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "/" + std::to_string(c.group));
        int position = 0;
        const Text text = c.group == 0 ? regex.match_text(c.index, &position)
                                       : regex.submatch_text(c.index, c.group, &position);
        EXPECT_EQ(text, "");
        EXPECT_EQ(position, -1);
    }
    // submatch_text refuses group 0; the whole match is read only through match_text.
    EXPECT_EQ(regex.submatch_text(1, 0), "") << "group 0 is no capture group";
}

// Every two-byte character, the four-byte ones of the basic plane, a GBK character whose second
// byte reads as a backslash, and bytes that are no character: each group reads in UTF-8 as its
// local text converted to UTF-8.
TEST(RegexObject, HandsOutGroupsInUtf8AsTheyReadInLocalText) {
    // The subject starts with an ASCII letter, then bytes of which only some form characters.
    Text subject = "a\x81\x5C\x81\x30\x81\x30\x95\x32\x82\x36\x80\xFF";
    // 126 leads times 190 trails (0x7F skipped) gives 23940 two-byte sequences.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail != 0x7F) {
                subject += static_cast<char>(lead);
                subject += static_cast<char>(trail);
            }
        }
    }
    // 4 × 10 × 126 × 10 gives 50400 four-byte sequences, so the whole subject yields more than
    // 70000 single-character matches.
    for (int first = 0x81; first <= 0x84; ++first) {
        for (int second = '0'; second <= '9'; ++second) {
            for (int third = 0x81; third <= 0xFE; ++third) {
                for (int fourth = '0'; fourth <= '9'; ++fourth) {
                    subject += {static_cast<char>(first), static_cast<char>(second),
                                static_cast<char>(third), static_cast<char>(fourth)};
                }
            }
        }
    }
    RegexObject regex;
    ASSERT_TRUE(regex.run("(.)(x)?", subject));
    ASSERT_GT(regex.match_count(), 70'000);
    for (int index = 1; index <= regex.match_count(); ++index) {
        // ASSERT ends the loop at the first mismatch instead of reporting thousands of them.
        ASSERT_EQ(regex.submatch_utf8(index, 1), local_to_utf8(regex.submatch_text(index, 1)))
            << "match " << index;
    }
    EXPECT_EQ(regex.submatch_utf8(1, 2), "") << "a group that took no part";
    EXPECT_EQ(regex.submatch_utf8(1, 0), "") << "group 0 is no capture group";
    EXPECT_EQ(regex.submatch_utf8(0, 1), "");
    EXPECT_EQ(regex.submatch_utf8(regex.match_count() + 1, 1), "");
    EXPECT_EQ(RegexObject().submatch_utf8(1, 1), "");
}

// Positions are zero-based byte offsets into the local subject, while match indices start at 1.
// For example, in gbk("中文abc") each of the first two characters takes two bytes, so "a" sits at 4
// and "b" at 5.
TEST(RegexObject, GivesByteOffsetsInTheLocalSubject) {
    struct Case {
        std::string name;
        Text pattern;
        Text subject;
        int index;
        int group; // 0: the whole match
        Text text;
        int position;
    };
    const std::vector<Case> cases = {
        {"plain text", "b", "xabc", 1, 0, "b", 2},
        {"after local text", "b", gbk("中文abc"), 1, 0, "b", 5},
        {"a match after local text", "a(b)", gbk("中文abc"), 1, 0, "ab", 4},
        {"its group", "a(b)", gbk("中文abc"), 1, 1, "b", 5},
        {"a later match", "b", gbk("中b中b"), 2, 0, "b", 5},
        {"after a four-byte character", "x", "\x94\x39\xFC\x36x", 1, 0, "x", 4},
        {"a local match", gbk("文"), gbk("中文"), 1, 0, gbk("文"), 2},
        {"an empty match at the end", "$", gbk("中"), 1, 0, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegexObject regex;
        ASSERT_TRUE(regex.run(c.pattern, c.subject));
        // -2 differs from both a real offset and the -1 that marks no span, so an untouched
        // position shows up.
        int position = -2;
        const Text text = c.group == 0 ? regex.match_text(c.index, &position)
                                       : regex.submatch_text(c.index, c.group, &position);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(position, c.position);
    }
}

// A replacement takes $n and ${n} for groups and $$ for a dollar sign. A missing or unused group
// yields empty text, and with no match the subject comes back whole. A replacement that cannot be
// parsed, such as a lone $, makes replace return an empty string.
TEST(RegexObject, ReplacesTheMatchesOfTheLastRun) {
    struct Case {
        std::string name;
        Text pattern;
        RegexOptions options;
        Text subject;
        Text replacement;
        Text expected;
    };
    const std::vector<Case> cases = {
        {"every match", "a", {}, "banana", "X", "bXnXnX"},
        {"the first match only", "a", {.global = false}, "banana", "X", "bXnana"},
        {"groups", "(a)(n)", {}, "banana", "$2${1}", "bnanaa"},
        {"any letter case", "A", {}, "aA", "x", "xx"},
        {"exact case", "A", {.case_sensitive = true}, "aA", "x", "ax"},
        {"local text", gbk("好"), {}, gbk("好好听"), gbk("坏"), gbk("坏坏听")},
        {"empty matches", "x*", {}, "ab", "-", "-a-b-"},
        {"a group that took no part", "(a)|(b)", {}, "ab", "[$2]", "[][b]"},
        {"a group that does not exist", "a", {}, "abc", "$9", "bc"},
        {"a dollar sign", "a", {}, "abc", "$$", "$bc"},
        {"no match", "z", {}, "abc", "X", "abc"},
        {"a malformed replacement", "a", {}, "abc", "$", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegexObject regex;
        ASSERT_TRUE(regex.run(c.pattern, c.subject, c.options));
        // replace takes no subject: it rewrites the subject and matches kept from the last run.
        EXPECT_EQ(regex.replace(c.replacement), c.expected);
    }
}

TEST(RegexObject, CopiesKeepTheirMatchesWhenTheOriginalRunsAgain) {
    RegexObject original;
    ASSERT_TRUE(original.run("(b)", "abc"));
    const RegexObject copy = original;
    RegexObject assigned;
    assigned = original;
    // After this rerun, both copies must still hold their own subject, pattern and matches.
    ASSERT_TRUE(original.run("z", "zzz"));

    const std::vector<const RegexObject*> copies = {&copy, &assigned};
    for (const RegexObject* regex : copies) {
        EXPECT_EQ(regex->match_count(), 1);
        EXPECT_EQ(regex->submatch_text(1, 1), "b");
        EXPECT_EQ(regex->pattern_text(), "(b)");
        EXPECT_EQ(regex->replace("X"), "aXc");
    }
    EXPECT_EQ(original.match_count(), 3);
    EXPECT_EQ(original.replace("y"), "yyy");

    // Move construction carries the stored matches over as well.
    RegexObject moved = std::move(assigned);
    EXPECT_EQ(moved.match_text(1), "b");
}

// Compiled patterns are kept and shared: a pattern run again with other
// options, many patterns in turn, and one pattern on many threads at once
// must each find what a fresh compilation finds.
TEST(RegexObject, SharedCompiledPatternsMatchAsFreshOnes) {
    const Text subject = "aXb\nAXB\nb";
    // The same pattern runs with options that change and then return to the first set. Each result
    // must match its own options rather than those of a compiled pattern kept from an earlier run.
    const std::vector<std::pair<RegexOptions, MatchList>> by_options = {
        {{.case_sensitive = true}, {{"aXb"}}},
        {{.case_sensitive = false}, {{"aXb"}, {"AXB"}}},
        {{.case_sensitive = false, .global = false}, {{"aXb"}}},
        {{.case_sensitive = true}, {{"aXb"}}},
    };
    RegexObject regex;
    for (const auto& [options, expected] : by_options) {
        ASSERT_TRUE(regex.run("a.b", subject, options));
        EXPECT_EQ(read_matches(regex), expected);
    }
    ASSERT_TRUE(regex.run("^b", subject, {.multiline = true}));
    EXPECT_EQ(regex.match_count(), 1);
    ASSERT_TRUE(regex.run("^b", subject, {.multiline = false}));
    EXPECT_EQ(regex.match_count(), 0);

    // Far more distinct patterns than are kept, each run twice.
    for (int round = 0; round < 2; ++round) {
        // The 200 distinct patterns run in two rounds. A repeat of width w matches 450 / w times,
        // for example 64 times for width 7, with two a left over.
        for (int width = 1; width <= 200; ++width) {
            const Text pattern = "a{" + std::to_string(width) + "}";
            ASSERT_TRUE(regex.run(pattern, Text(450, 'a')));
            EXPECT_EQ(regex.match_count(), 450 / width) << pattern;
        }
    }

    const Text comments = gbk("content\":\"好听\",\n\"is_owner\":false,\n\"uid\":\"u1\",\n"
                              "\"nick\":\"小明\"\n");
    // A single-threaded run gives the baseline that every thread must reproduce.
    RegexObject alone;
    ASSERT_TRUE(alone.run(kCommentPattern, comments, kCommentOptions));
    const MatchList expected = read_matches(alone);
    ASSERT_EQ(expected.size(), 1u);
    std::vector<MatchList> seen(8);
    {
        // jthread joins when the block ends, so seen is read only after all eight threads finish.
        std::vector<std::jthread> threads;
        threads.reserve(seen.size());
        for (MatchList& found : seen) {
            // Each thread writes only its own element of seen, so no lock is needed.
            threads.emplace_back([&found, &comments] {
                for (int run = 0; run < 50; ++run) {
                    RegexObject own;
                    own.run(kCommentPattern, comments, kCommentOptions);
                    found = read_matches(own);
                }
            });
        }
    }
    for (const MatchList& found : seen) {
        EXPECT_EQ(found, expected);
    }
}

TEST(RegexObject, GivesUpOnRunawayBacktracking) {
    const Text subject = "x" + std::string(5000, 'a') + "b";
    RegexObject regex;
    // The nested repeat over 5000 a followed by b hits the backtracking limit. run still succeeds,
    // yields no match, and replace returns the subject unchanged.
    ASSERT_TRUE(regex.run("^(a+)+$", subject.substr(1)));
    EXPECT_EQ(regex.match_count(), 0);
    EXPECT_EQ(regex.replace("y"), subject.substr(1));

    // The limit ends the matches found so far: the last x is never reached.
    ASSERT_TRUE(regex.run("x|(a+)+$", subject + "x"));
    // The x at offset 0 matches with group 1 taking no part; the run then stops in the a.
    EXPECT_EQ(read_matches(regex), (MatchList{{"x", ""}}));
}

TEST(RegexObject, CollectsEveryMatchOfALongSubject) {
    // There is one two-byte character and then 20000 a. x* matches empty before each of the 20001
    // characters and once at the end, 20002 times in all. The last match is at byte 2 + 20000.
    const Text subject = gbk("好") + std::string(20000, 'a');
    RegexObject regex;
    ASSERT_TRUE(regex.run("x*", subject));
    EXPECT_EQ(regex.match_count(), 20002);
    int position = 0;
    EXPECT_EQ(regex.match_text(20002, &position), "");
    EXPECT_EQ(position, 20002);
}

// A match and its groups are spans; a run keeps at most kRegexMostSpans of
// them and the matches before the one that would pass the bound.
TEST(RegexObject, StopsAtTheBoundOnStoredSpans) {
    // A match uses one span for itself plus one per group. The pattern has kRegexMostGroups
    // groups, only the first of which captures an a. For instance, with 1000 spans allowed and 10
    // per match, 100 matches would be kept.
    constexpr std::size_t kSpansPerMatch = kRegexMostGroups + 1;
    const std::string pattern = "(a)" + repeated("()", kRegexMostGroups - 1);
    const int kept = static_cast<int>(kRegexMostSpans / kSpansPerMatch);
    // The subject has 500 more a than matches can be stored, so the run must stop early.
    const Text subject(static_cast<std::size_t>(kept) + 500, 'a');
    RegexObject regex;
    ASSERT_TRUE(regex.run(pattern, subject));
    EXPECT_EQ(regex.match_count(), kept);
    EXPECT_EQ(regex.submatch_count(), static_cast<int>(kSpansPerMatch) - 1);
    EXPECT_EQ(regex.submatch_text(kept, 1), "a");
    EXPECT_EQ(regex.submatch_text(kept + 1, 1), "");

    // replace stops at the same match and leaves the rest as it is.
    std::string replaced;
    for (int i = 0; i < kept; ++i) {
        replaced += "[a]";
    }
    // The matches kept are replaced and the 500 a after them stay as written.
    EXPECT_EQ(regex.replace("[$1]"), replaced + Text(500, 'a'));
}

TEST(RegexObject, SurvivesMalformedInput) {
    RegexObject regex;

    // A lead byte that ends the text is no character: it reads back as U+FFFD.
    ASSERT_TRUE(regex.run("c(.*)", "abc\x81"));
    // The lone lead byte at the end comes back as the local form of U+FFFD, both in the whole
    // match and in the group.
    EXPECT_EQ(read_matches(regex),
              (MatchList{{"c" + kReplacementCharacter, kReplacementCharacter}}));

    // A byte that is no character anywhere, in the pattern and in the subject.
    ASSERT_TRUE(regex.run("\xFF", "a\x80"
                                  "b"));
    // Both the 0xFF pattern byte and the 0x80 subject byte read as U+FFFD, so they match. The text
    // returned is the local form of U+FFFD, and the position is the byte offset 1.
    EXPECT_EQ(read_matches(regex), (MatchList{{kReplacementCharacter}}));
    int position = -2;
    EXPECT_EQ(regex.match_text(1, &position), kReplacementCharacter);
    EXPECT_EQ(position, 1);

    ASSERT_TRUE(regex.run("b", "\x80\xFF"
                               "b"));
    // Each byte that is no character counts as one byte, so b is at offset 2.
    ASSERT_EQ(regex.match_count(), 1);
    regex.match_text(1, &position);
    EXPECT_EQ(position, 2) << "b follows two bytes that are no character";

    // Texts end at their first zero byte.
    ASSERT_TRUE(regex.run("c", std::string("ab\0cd", 5)));
    EXPECT_EQ(regex.match_count(), 0);
    // The pattern "b\0z" reads as "b" and the replacement "X\0Y" reads as "X".
    ASSERT_TRUE(regex.run(std::string("b\0z", 3), "abc"));
    EXPECT_EQ(regex.pattern_text(), "b");
    EXPECT_EQ(regex.replace(std::string("X\0Y", 3)), "aXc");
}

} // namespace
} // namespace velluno

namespace velluno {
namespace {

// Utf8Matches over a local subject's UTF-8 form finds what RegexObject finds
// over the local subject: the same matches, each group the same UTF-8 text.
TEST(Utf8Matches, FindWhatARunFindsInTheLocalForm) {
    // Only the subject is converted to UTF-8. Both classes get the same pattern bytes and options,
    // and the same result on compilation is expected.
    struct Case {
        std::string name;
        Text pattern;
        Text subject;
        RegexOptions options;
    };
    const std::string many_groups = "(a)" + repeated("()", kRegexMostGroups - 1);
    // This is one stored-span bound past the point where RegexObject stops, so the Utf8Matches run
    // must stop at the same match.
    const std::size_t past_span_bound = kRegexMostSpans / (kRegexMostGroups + 1) + 500;
    const std::vector<Case> cases = {
        {"emoticons", "em(.*?)/em", gbk("好[em]e100[/em]听[EM]E1[/EM]them /em"), kCommentOptions},
        {"comments",
         "content\":\"(.*?)\",\n\"is_owner\":.*?,\n\"uid\":\".*?\",\n\"nick\":\"(.*?)\"",
         gbk("\"content\":\"好听\",\n\"is_owner\":0,\n\"uid\":\"u\",\n\"nick\":\"甲\"\n"),
         kCommentOptions},
        {"empty matches step over whole characters", "(x*)", gbk("a好x"), {}},
        {"a group that takes no part", "(a)|(b)", "ab", {}},
        {"the first match only", "(.)", "abc", {.global = false}},
        {"the subject ends at its first zero", "(.)", Text("a\0b", 3), {}},
        {"bytes that are no character",
         "(.)",
         "\x80\xFF"
         "a",
         {}},
        {"quote marker", "#\xD2\xFD(.)", "\"x", {.expand_quote_marker = true}},
        {"the bound on stored spans", many_groups, Text(past_span_bound, 'a'), {}},
        {"a pattern that does not compile", "(", "(", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RegexObject regex;
        const bool compiled = regex.run(test.pattern, test.subject, test.options);
        const std::string subject = local_to_utf8(test.subject);
        Utf8Matches matches;
        ASSERT_EQ(matches.run(test.pattern, subject, test.options), compiled);
        ASSERT_EQ(matches.match_count(), regex.match_count());
        // The loops reach index 0, one past the last match, group 0 and one past the last group.
        // Both classes must give empty text for those.
        for (int index = 0; index <= regex.match_count() + 1; ++index) {
            for (int group = 0; group <= regex.submatch_count() + 1; ++group) {
                ASSERT_EQ(matches.group(index, group), regex.submatch_utf8(index, group))
                    << "match " << index << ", group " << group;
            }
        }
    }
}

} // namespace
} // namespace velluno
