// The log's limit on recurring lines: the rule itself on a clock the test
// drives (LogRepeats), then TraceLog's words and order on the real clock,
// and two threads logging at once.
#include "log_capture.h"
#include "log_repeats.h"
#include "platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::kLogKinds;
using platform::kLogSummarySeconds;
using platform::kLogVerbatimLines;
using platform::LogRepeats;
using platform::LogSummary;

struct Told {
    const char *format;
    unsigned long long lines;
    double seconds;
    bool operator==(const Told &o) const {
        return format == o.format && lines == o.lines && seconds == o.seconds;
    }
};

void PrintTo(const Told &t, std::ostream *os) {
    *os << "{" << t.format << ", " << t.lines << " lines, " << t.seconds << " s}";
}

// Kinds are format strings told apart by address, as call sites are.
const char *const kA = "A: flood (%i, %i)";
const char *const kB = "B: other %i";

// 1/64 s: every time below is exact in binary, so the seconds compare exactly.
constexpr double kStep = 1.0 / 64;

class Repeats : public ::testing::Test {
protected:
    bool Admit(const char *format, double now) {
        return repeats.Admit(
            format, now,
            [](const LogSummary &s, void *told) {
                static_cast<std::vector<Told> *>(told)->push_back(Told{s.format, s.lines, s.seconds});
            },
            &told);
    }
    LogRepeats repeats;
    std::vector<Told> told;
};

TEST_F(Repeats, TheNumbersChosen) {
    EXPECT_EQ(kLogVerbatimLines, 1000u);
    EXPECT_EQ(kLogSummarySeconds, 5.0);
    EXPECT_EQ(kLogKinds, 128);
}

TEST_F(Repeats, FirstLinesAreWrittenThenHeldWithoutAWord) {
    int written = 0;
    for (unsigned i = 0; i < kLogVerbatimLines + 500; ++i) {
        const bool w = Admit(kA, 1.0);
        written += w;
        if (i < kLogVerbatimLines) ASSERT_TRUE(w) << i;
        else ASSERT_FALSE(w) << i;
    }
    EXPECT_EQ(written, int(kLogVerbatimLines));
    EXPECT_TRUE(told.empty());
}

// A line every 1/64 s for over a minute: the first 1000 written (to 15.61 s),
// then one summary per 5 s of held lines, each counting exactly what it
// replaced; the last count comes before the next written line of another kind.
TEST_F(Repeats, AFloodGivesOneSummaryEveryFiveSeconds) {
    const int perSummary = 321;  // 5 s of lines at 64 per second, both ends counted
    const int lines = int(kLogVerbatimLines) + 10 * perSummary + 100;
    int written = 0;
    for (int i = 0; i < lines; ++i) written += Admit(kA, i * kStep);
    EXPECT_EQ(written, int(kLogVerbatimLines));
    std::vector<Told> expected(10, Told{kA, (unsigned long long)perSummary, 5.0});
    EXPECT_EQ(told, expected);

    // The 100 still held are told before B's line, with the time since the
    // first of them (line 4210, at 65.78125 s).
    EXPECT_TRUE(Admit(kB, 100.0));
    expected.push_back(Told{kA, 100, 100.0 - 4210 * kStep});
    EXPECT_EQ(told, expected);
    EXPECT_TRUE(Admit(kB, 100.5));  // nothing left to tell
    EXPECT_EQ(told.size(), expected.size());
}

TEST_F(Repeats, AnotherKindIsWrittenFromItsOwnFirstLine) {
    for (unsigned i = 0; i < kLogVerbatimLines + 10; ++i) Admit(kA, 0.0);
    int writtenB = 0;
    for (unsigned i = 0; i < kLogVerbatimLines; ++i) writtenB += Admit(kB, 1.0);
    EXPECT_EQ(writtenB, int(kLogVerbatimLines));
    // A's ten were told once, before B's first line; A's next ones count anew.
    EXPECT_EQ(told, (std::vector<Told>{{kA, 10, 1.0}}));
    EXPECT_FALSE(Admit(kA, 2.0));
    EXPECT_FALSE(Admit(kB, 3.0));
    EXPECT_FALSE(Admit(kA, 7.0));  // 5 s after A's first held line
    EXPECT_EQ(told, (std::vector<Told>{{kA, 10, 1.0}, {kA, 2, 5.0}}));
}

// Two kinds flooding at once do not tell each other's counts at every line:
// each still gets one summary per 5 s.
TEST_F(Repeats, TwoFloodsEachGiveOneSummaryEveryFiveSeconds) {
    for (unsigned i = 0; i < kLogVerbatimLines; ++i) {
        Admit(kA, 0.0);
        Admit(kB, 0.0);
    }
    unsigned long long heldA = 0, heldB = 0;
    for (int i = 1; i <= 64 * 20; ++i) {  // 20 s, both kinds every 1/64 s
        heldA += !Admit(kA, i * kStep);
        heldB += !Admit(kB, i * kStep + kStep / 2);
    }
    EXPECT_EQ(heldA, 64u * 20);
    EXPECT_EQ(heldB, 64u * 20);
    unsigned long long toldA = 0, toldB = 0;
    int summariesA = 0, summariesB = 0;
    for (const Told &t : told) {
        EXPECT_EQ(t.seconds, 5.0) << t.format;
        (t.format == kA ? toldA : toldB) += t.lines;
        ++(t.format == kA ? summariesA : summariesB);
    }
    EXPECT_EQ(summariesA, 3);  // at 5, 10 and 15 s after the first held line
    EXPECT_EQ(summariesB, 3);
    EXPECT_EQ(toldA, 3u * 321);
    EXPECT_EQ(toldB, 3u * 321);
}

// A flood that stops is still told, by the next line of any kind once its
// count is 5 s old, even a held one.
TEST_F(Repeats, AStoppedFloodIsToldOnceItsCountIsDue) {
    for (unsigned i = 0; i < kLogVerbatimLines; ++i) {
        Admit(kA, 0.0);
        Admit(kB, 0.0);
    }
    for (int i = 0; i < 7; ++i) Admit(kA, 1.0);  // A: 7 held, then quiet
    EXPECT_FALSE(Admit(kB, 3.0));
    EXPECT_FALSE(Admit(kB, 5.5));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(Admit(kB, 6.0));  // A's count is 5 s old
    EXPECT_EQ(told, (std::vector<Told>{{kA, 7, 5.0}}));
    EXPECT_FALSE(Admit(kB, 7.0));
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(Repeats, KindsPastTheTableAreNeverHeld) {
    static char formats[kLogKinds + 1][8];
    for (int k = 0; k < kLogKinds; ++k) EXPECT_TRUE(Admit(formats[k], 0.0));
    for (unsigned i = 0; i < 3 * kLogVerbatimLines; ++i) ASSERT_TRUE(Admit(formats[kLogKinds], 0.0)) << i;
    for (unsigned i = 1; i < kLogVerbatimLines; ++i) ASSERT_TRUE(Admit(formats[0], 0.0)) << i;
    EXPECT_FALSE(Admit(formats[0], 0.0));
}

TEST_F(Repeats, ResetWritesEveryKindAgainAndDropsWhatIsHeld) {
    for (unsigned i = 0; i < kLogVerbatimLines + 5; ++i) Admit(kA, 0.0);
    repeats.Reset();
    for (unsigned i = 0; i < kLogVerbatimLines; ++i) ASSERT_TRUE(Admit(kA, 1.0)) << i;
    EXPECT_FALSE(Admit(kA, 1.0));
    EXPECT_TRUE(Admit(kB, 10.0));
    EXPECT_EQ(told, (std::vector<Told>{{kA, 1, 9.0}}));
}

// ----------------------------------------------------------- through TraceLog

const char *const kFlood = "TEST: pixel (%i, %i) again";

// The same format with other numbers is the same kind; lines of another
// kind keep their place, each after the count of what was held before it.
TEST(TraceLogRepeats, KeepsTheFirstLinesAndCountsTheRestInPlace) {
    const int flood = int(kLogVerbatimLines) + 250;
    LogCapture log;
    for (int i = 0; i < flood; ++i) {
        TraceLog(LOG_WARNING, kFlood, i, -i);
        if (i % 100 == 99) TraceLog(LOG_INFO, "TEST: other line %i", i);
    }
    TraceLog(LOG_INFO, "TEST: last line");
    const std::vector<std::string> lines = log.Stop();

    std::vector<std::string> expected;
    for (int i = 0; i < flood; ++i) {
        if (i < int(kLogVerbatimLines))
            expected.push_back("WARNING: TEST: pixel (" + std::to_string(i) + ", " + std::to_string(-i) + ") again");
        if (i % 100 == 99) {
            if (i >= int(kLogVerbatimLines))
                expected.push_back("WARNING: LOG: 100 more lines like \"TEST: pixel (%i, %i) again\" in the last 0.0 s");
            expected.push_back("INFO: TEST: other line " + std::to_string(i));
        }
    }
    expected.push_back("WARNING: LOG: 50 more lines like \"TEST: pixel (%i, %i) again\" in the last 0.0 s");
    expected.push_back("INFO: TEST: last line");
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The seconds are the real clock's: only their form is known.
        std::string line = lines[i];
        const std::size_t at = line.find("in the last ");
        if (line.rfind("WARNING: LOG: ", 0) == 0 && at != std::string::npos &&
            line.size() > at + 12 && line.compare(line.size() - 2, 2, " s") == 0)
            line = line.substr(0, at + 12) + "0.0 s";
        ASSERT_EQ(line, expected[i]) << "line " << i;
    }
}

// A count line for "TEST: thread X %s %i": its count and X.
bool Summary(const std::string &line, long long &count, char &kind) {
    int used = 0;
    char s[2] = {};
    if (std::sscanf(line.c_str(), "WARNING: LOG: %lld more line%1[s ]", &count, s) != 2) return false;
    const std::string rest = line.substr(line.find("like "));
    if (std::sscanf(rest.c_str(), "like \"TEST: thread %c %%s %%i\" in the last %*f s%n", &kind, &used) != 1)
        return false;
    // "1 more line like", "2 more lines like"
    return used == int(rest.size()) && (count == 1) == (s[0] == ' ');
}

// Two threads flooding at once: every line comes out whole, each thread's
// first lines verbatim and in its order, and the counts add up to the rest.
TEST(TraceLogRepeats, TwoThreadsNeverMixTheirLines) {
    const std::string padA(120, 'a'), padB(120, 'b');
    const int each = 3000;
    LogCapture log;
    std::thread a([&] {
        for (int i = 0; i < each; ++i) TraceLog(LOG_WARNING, "TEST: thread A %s %i", padA.c_str(), i);
    });
    std::thread b([&] {
        for (int i = 0; i < each; ++i) TraceLog(LOG_WARNING, "TEST: thread B %s %i", padB.c_str(), i);
    });
    a.join();
    b.join();
    TraceLog(LOG_INFO, "TEST: both done");  // tells what is still held
    const std::vector<std::string> lines = log.Stop();

    int nextA = 0, nextB = 0;
    long long countedA = 0, countedB = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string &l = lines[i];
        long long n = 0;
        char kind = 0;
        if (l == "WARNING: TEST: thread A " + padA + " " + std::to_string(nextA)) ++nextA;
        else if (l == "WARNING: TEST: thread B " + padB + " " + std::to_string(nextB)) ++nextB;
        else if (Summary(l, n, kind) && (kind == 'A' || kind == 'B'))
            (kind == 'A' ? countedA : countedB) += n;
        else
            ADD_FAILURE() << "a mixed or unknown line: " << l.substr(0, 200);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "INFO: TEST: both done");
    EXPECT_EQ(nextA, int(kLogVerbatimLines));
    EXPECT_EQ(nextB, int(kLogVerbatimLines));
    EXPECT_EQ(countedA, each - (long long)kLogVerbatimLines);
    EXPECT_EQ(countedB, each - (long long)kLogVerbatimLines);
}

}  // namespace
