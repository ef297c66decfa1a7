// The scroller text's layout: its length, alphabet, character counts, and
// every segment in its place with its separators.
#include "frame.h"
#include "scroller.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The text is copied once into a std::string, so every test slices and scans the same string; its
// length stops at the first null character.
const std::string text(scrollText);

// Bounds are inclusive: Segment(0, 19) gives the 20 characters at indices 0 through 19.
std::string Segment(int first, int last) { return text.substr(first, last - first + 1); }
// An empty string also counts as all spaces, because find_first_not_of then returns npos.
bool AllSpaces(const std::string &s) { return s.find_first_not_of(' ') == std::string::npos; }
// A word is one or more characters, each an uppercase letter or a digit, so a space or full stop
// anywhere rejects it.
bool IsWord(const std::string &s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isupper((unsigned char)c) && !std::isdigit((unsigned char)c)) return false;
    return true;
}
// Every occurrence of the separator splits, and empty parts are kept: "A  B" split by " " gives
// "A", "", "B", which IsWord then rejects. The result always holds at least one part.
std::vector<std::string> Split(const std::string &s, const std::string &by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(by, start)) != std::string::npos; start = at + by.size())
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}
// Words joined by single spaces, then the given run of full stops.
bool IsPhrase(const std::string &s, const std::string &stops) {
    // At least one character must come before the stops, and the stops must end the string.
    if (s.size() <= stops.size() || s.compare(s.size() - stops.size(), stops.size(), stops) != 0)
        return false;
    const std::string body = s.substr(0, s.size() - stops.size());
    // The body is never empty here, so back() is valid. This check stops a longer run of stops
    // from passing, so "A...." is not a phrase ending in "...".
    if (body.back() == '.') return false;
    for (const std::string &w : Split(body, " "))
        if (!IsWord(w)) return false;
    return true;
}

// Anything other than a space, full stop, digit or A to Z is reported. The four counts add up to
// the 801 characters.
TEST(ScrollText, LengthAlphabetAndCounts) {
    ASSERT_EQ(std::strlen(scrollText), 801u);
    int spaces = 0, stops = 0, digits = 0, letters = 0;
    for (char c : text) {
        if (c == ' ') ++spaces;
        else if (c == '.') ++stops;
        else if (c >= '0' && c <= '9') ++digits;
        else if (c >= 'A' && c <= 'Z') ++letters;
        else ADD_FAILURE() << "unexpected character " << int(c);
    }
    EXPECT_EQ(spaces, 365);
    EXPECT_EQ(stops, 20);
    EXPECT_EQ(digits, 11);
    EXPECT_EQ(letters, 405);
}

TEST(ScrollText, BlankEndsAroundTheDrawnText) {
    EXPECT_TRUE(AllSpaces(Segment(0, 19)));
    EXPECT_EQ(text.find_first_not_of(' '), 20u);
    EXPECT_EQ(text.find_last_not_of(' '), 642u);
    EXPECT_TRUE(AllSpaces(Segment(643, 800)));
    EXPECT_TRUE(AllSpaces(Segment(643, SCROLLER_CHARS - 1)));  // drawn but blank
}

TEST(ScrollText, Welcome) {
    const std::string welcome = Segment(20, 259);
    // Four sentences: the first ends in "...", the others in ".".
    const std::size_t first = welcome.find("... ");
    ASSERT_NE(first, std::string::npos);
    const std::string opening = welcome.substr(0, first + 3);
    EXPECT_TRUE(IsPhrase(opening, "..."));
    EXPECT_NE(opening.find("ZEK"), std::string::npos);
    EXPECT_NE(opening.find(" 2024 "), std::string::npos);
    // first + 4 skips the three stops and the space after them.
    const std::string rest = welcome.substr(first + 4);
    ASSERT_EQ(rest.back(), '.');
    // The final full stop is dropped before splitting on ". ", so each sentence loses its stop and
    // the loop adds it back for IsPhrase.
    const std::vector<std::string> sentences = Split(rest.substr(0, rest.size() - 1), ". ");
    ASSERT_EQ(sentences.size(), 3u);
    for (const std::string &sentence : sentences) EXPECT_TRUE(IsPhrase(sentence + ".", ".")) << sentence;
}

TEST(ScrollText, LeadInClosingYearAndSignOff) {
    EXPECT_TRUE(AllSpaces(Segment(260, 261)));
    EXPECT_TRUE(IsPhrase(Segment(262, 294), "...."));
    EXPECT_TRUE(AllSpaces(Segment(295, 296)));
    EXPECT_TRUE(AllSpaces(Segment(564, 573)));
    EXPECT_TRUE(IsPhrase(Segment(574, 613), "...."));
    EXPECT_TRUE(AllSpaces(Segment(614, 618)));
    const std::string year = Segment(619, 622);
    for (char c : year) EXPECT_TRUE(std::isdigit((unsigned char)c)) << year;
    EXPECT_TRUE(AllSpaces(Segment(623, 626)));

    const std::vector<std::string> words = Split(Segment(627, 642), " ");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(IsPhrase(words[0], "."));
    EXPECT_TRUE(IsPhrase(words[1], "."));
    EXPECT_TRUE(IsPhrase(words[2], "...."));
}

TEST(ScrollText, GreetingsAreTwentyFourHandles) {
    const std::string greetings = Segment(297, 563);
    std::vector<std::string> handles;
    std::vector<int> runs;
    std::size_t at = 0;
    while (at < greetings.size()) {
        std::size_t end = at;
        // A handle ends at a run of 2 or more spaces (or the end).
        while (end < greetings.size() && !(greetings[end] == ' ' && greetings[end + 1] == ' '))
            ++end;
        handles.push_back(greetings.substr(at, end - at));
        // The whole run of spaces is skipped. npos would mean trailing spaces, and such a run is
        // not recorded.
        std::size_t next = greetings.find_first_not_of(' ', end);
        if (next == std::string::npos) next = greetings.size();
        // Only gaps between two handles are recorded, so 24 handles give 23 runs.
        if (next < greetings.size()) runs.push_back(int(next - end));
        at = next;
    }
    ASSERT_EQ(handles.size(), 24u);
    ASSERT_EQ(runs.size(), 23u);
    int fours = 0, fives = 0, twoWords = 0;
    // Runs of any length other than 4 or 5 fail the test and are tallied with the fives.
    for (int r : runs) (r == 4 ? fours : r == 5 ? fives : (ADD_FAILURE() << r, fives)) += 1;
    EXPECT_EQ(fours, 10);
    EXPECT_EQ(fives, 13);
    for (const std::string &h : handles) {
        const std::vector<std::string> words = Split(h, " ");
        EXPECT_LE(words.size(), 2u) << h;
        for (const std::string &w : words) EXPECT_TRUE(IsWord(w)) << h;
        if (words.size() == 2) ++twoWords;
    }
    EXPECT_EQ(twoWords, 3);
    EXPECT_EQ(Split(handles.back(), " ").size(), 2u);  // a given name and a surname
    // With no leading or trailing space, the first handle starts at index 0 and no edge run goes
    // uncounted.
    EXPECT_NE(greetings[0], ' ');
    EXPECT_NE(greetings.back(), ' ');
}

}  // namespace
