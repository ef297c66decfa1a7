// Pitch helpers: name parsing, equal temperament, diatonic steps in G major.
//
// Frequencies come from a table of the twelve equal-tempered ratios and whole
// octaves (exact doublings and halvings), not from pow(), whose last bits
// are not the same in every C library.
#include "pitch.h"

#include <cctype>

namespace {

// 2^(k/12), k = 0..11.
const double kSemitoneRatios[12] = {
    1.0,
    1.0594630943592953,
    1.1224620483093730,
    1.1892071150027210,
    1.2599210498948732,
    1.3348398541700344,
    1.4142135623730951,
    1.4983070768766815,
    1.5874010519681994,
    1.6817928305074290,
    1.7817974362806785,
    1.8877486253633868,
};

// Pitch classes of G major, ascending from C: C D E F# G A B.
const int kScale[7] = {0, 2, 4, 6, 7, 9, 11};

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int ParseNoteName(const std::string &name) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pitchClass = kLetters[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') { ++pitchClass; ++at; }
    else if (name[at] == 'b') { --pitchClass; ++at; }
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return -1;
    const int octave = name[at] - '0';
    return 12 * (octave + 1) + pitchClass;
}

double NoteFrequency(int midi) {
    const int fromA = midi - 69;
    const int octave = FloorDiv(fromA, 12);
    double frequency = 440.0 * kSemitoneRatios[fromA - 12 * octave];
    for (int i = 0; i < octave; ++i) frequency *= 2.0;
    for (int i = 0; i > octave; --i) frequency *= 0.5;
    return frequency;
}

int ScaleStep(int midi, int steps) {
    const int octave = FloorDiv(midi, 12);
    int pitchClass = midi - 12 * octave;
    int degree = 6;
    while (degree > 0 && kScale[degree] > pitchClass) --degree;
    degree += 7 * octave + steps;
    const int newOctave = FloorDiv(degree, 7);
    return 12 * newOctave + kScale[degree - 7 * newOctave];
}
