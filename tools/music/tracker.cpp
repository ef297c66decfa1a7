// Parsing of the score notation (see tracker.h).
#include "tracker.h"

#include "pitch.h"
#include "timing.h"

#include <cstdlib>
#include <sstream>

namespace {

bool Fail(std::string &error, const std::string &why) {
    error = why;
    return false;
}

// The token is split at its first colon. The length must be a whole decimal number from 1 to 64
// with nothing after it; an overflowing strtol result fails that range too. For example, "F#5:2"
// gives pitch 78 and length 2. A "-" rest gives pitch -1.
bool ParseToken(const std::string &token, int &pitch, int &length, std::string &error) {
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos) return Fail(error, "token '" + token + "' has no length");
    const std::string name = token.substr(0, colon);
    const std::string count = token.substr(colon + 1);
    char *end = nullptr;
    const long value = std::strtol(count.c_str(), &end, 10);
    if (count.empty() || *end != '\0' || value <= 0 || value > 64)
        return Fail(error, "token '" + token + "' has a bad length");
    length = int(value);
    pitch = name == "-" ? -1 : ParseNoteName(name);
    if (name != "-" && pitch < 0) return Fail(error, "token '" + token + "' has a bad note");
    return true;
}

}  // namespace

int AddLine(Score &score, const std::string &line, int step, Voice voice, double level,
            std::string &error) {
    std::istringstream tokens(line);
    std::string token;
    // `at` is the current step and `barStart` is the step where the open bar began. `bar` is
    // 1-based and is used only in messages.
    int at = step;
    int barStart = step;
    int bar = 1;
    while (tokens >> token) {
        if (token == "|") {
            // At each "|" the bar just closed must span exactly STEPS_PER_BAR.
            if (at - barStart != STEPS_PER_BAR) {
                error = "bar " + std::to_string(bar) + " of \"" + line + "\" spans " +
                        std::to_string(at - barStart) + " sixteenths";
                return -1;
            }
            barStart = at;
            ++bar;
            continue;
        }
        int pitch = 0;
        int length = 0;
        // A failure partway through leaves the notes already pushed in `score`.
        if (!ParseToken(token, pitch, length, error)) return -1;
        // A rest moves the time on but adds no event.
        if (pitch >= 0) score.push_back(NoteEvent{at, length, pitch, voice, level});
        at += length;
    }
    // The final bar has no closing "|", so it is checked here. An empty line fails here with 0
    // sixteenths.
    if (at - barStart != STEPS_PER_BAR) {
        error = "last bar of \"" + line + "\" spans " + std::to_string(at - barStart) +
                " sixteenths";
        return -1;
    }
    // The return value is the line's span, for example 128 for an eight-bar tune.
    return at - step;
}

int AddLane(Score &score, const std::string &lane, int step, Voice voice, double level,
            double soft, std::string &error) {
    // A lane of the wrong length adds nothing, because this check runs before any hit is pushed.
    if (lane.size() % STEPS_PER_BAR != 0) {
        error = "drum lane \"" + lane + "\" is not whole bars long";
        return -1;
    }
    for (std::size_t i = 0; i < lane.size(); ++i) {
        const char hit = lane[i];
        if (hit == '.') continue;
        if (hit != 'x' && hit != 'o') {
            error = std::string("drum lane \"") + lane + "\" has an unknown mark '" + hit + "'";
            return -1;
        }
        // Each hit lasts one sixteenth with pitch 0, which the drum renderers in voices.cpp never
        // read.
        score.push_back(NoteEvent{step + int(i), 1, 0, voice, hit == 'x' ? level : level * soft});
    }
    return int(lane.size());
}
