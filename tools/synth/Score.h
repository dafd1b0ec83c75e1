#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A parsed note score (format in assets/audio/README.md).

struct Instrument {
    std::string name;
    std::string wave = "sine";  // sine triangle square saw fm pluck noise kick snare hat
    double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.25;  // seconds, level 0..1
    double gain = 0.3;
    double pan = 0;                            // -1 left .. 1 right
    double lowpass = 0;                        // Hz, 0 = off
    double highpass = 0;                       // Hz, 0 = off
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, fraction of the pitch
    double detune = 0;                         // second oscillator detuned by this fraction (0 = none)
    int octave = 0;
    double gate = 0.92;                                // share of the note's length that is held
    double bend = 0;                                   // semitones glided over the held length
    double fmRatio = 2, fmIndex = 1.5, fmDecay = 0.3;  // fm: modulator ratio, depth, depth decay (s)
};

struct Note {
    double start = 0;          // beats
    double length = 0;         // beats
    std::vector<int> pitches;  // MIDI numbers; empty = rest (never stored)
    double velocity = 1;
};

struct Voice {
    std::string name;
    std::string instrument;
    std::vector<Note> notes;
    double length = 0;  // beats
};

struct Score {
    std::string kind = "se";                             // "bgm" loops, "se" plays once
    double tempo = 120;                                  // beats per minute
    int meter = 4;                                       // beats per bar (bar checks)
    double loopBeats = 0;                                // bgm: exact loop length in beats
    double echoTime = 0, echoFeedback = 0, echoMix = 0;  // echo time in beats
    double peak = 0.8;                                   // output peak after normalising
    std::map<std::string, Instrument> instruments;
    std::vector<Voice> voices;
};

// Thrown with "file:line: what" for any error in a score.
class ScoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Score ParseScore(const std::string& text, const std::string& fileName);
// "C4" = 60, "A4" = 69, sharps "#", flats "b"; throws ScoreError (without a line) on a bad name.
int ParsePitch(const std::string& name);
// "1", "0.5", "3/4" -> beats.
double ParseBeats(const std::string& text);
