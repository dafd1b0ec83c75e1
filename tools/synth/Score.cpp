/*
 * Turns the text of a score into instruments and voices of timed notes. ParseScore reads line by
 * line: outside a block a line is a command, inside one its words are collected as tokens until
 * "end". A pattern's tokens are stored by name, while a voice is expanded and timed as soon as its
 * block ends, so the instrument, patterns and meter it uses must stand above that point. The
 * helpers throw ScoreError without a position, and ParseScore adds the file name and line.
 */
#include "Score.h"

#include <cctype>
#include <functional>
#include <cmath>
#include <sstream>

namespace {

// Gives an empty string for blank input. '\r' is cut as well, so files with Windows line ends read
// the same.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Any run of white space separates words, so a chord has to be written without spaces, as in
// "[C4,E4]", to stay one token.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

double Number(const std::string& v, const std::string& what) {
    try {
        size_t used = 0;
        double d = std::stod(v, &used);
        // stod stops at the first character it cannot use: for "12x" it reads 12 with used = 2 of
        // 3, which is refused here. It also accepts "inf" and "nan", which isfinite turns away.
        if (used != v.size() || !std::isfinite(d)) throw std::invalid_argument(v);
        return d;
    } catch (const std::exception&) {
        throw ScoreError(what + ": '" + v + "' is not a number");
    }
}

void SetInstrumentField(Instrument& ins, const std::string& key, const std::string& value) {
    // Converts only when called, because the values of wave and vib are not single numbers.
    auto num = [&] { return Number(value, key); };
    if (key == "wave") {
        static const char* const waves[] = {"sine",  "triangle", "square", "saw",   "fm",
                                            "pluck", "noise",    "kick",   "snare", "hat"};
        for (const char* w : waves)
            if (value == w) {
                ins.wave = value;
                return;
            }
        throw ScoreError("unknown wave '" + value + "'");
    }
    if (key == "a")
        ins.attack = num();
    else if (key == "d")
        ins.decay = num();
    else if (key == "s")
        ins.sustain = num();
    else if (key == "r")
        ins.release = num();
    else if (key == "gain")
        ins.gain = num();
    else if (key == "pan")
        ins.pan = num();
    else if (key == "lp")
        ins.lowpass = num();
    else if (key == "hp")
        ins.highpass = num();
    else if (key == "detune")
        ins.detune = num();
    else if (key == "octave")
        ins.octave = static_cast<int>(num());
    else if (key == "gate")
        ins.gate = num();
    else if (key == "bend")
        ins.bend = num();
    else if (key == "ratio")
        ins.fmRatio = num();
    else if (key == "index")
        ins.fmIndex = num();
    else if (key == "idecay")
        ins.fmDecay = num();
    else if (key == "vib") {
        // "vib=5,0.3" sets a rate of 5 and a depth of 0.3.
        auto comma = value.find(',');
        if (comma == std::string::npos) throw ScoreError("vib needs rate,depth");
        ins.vibratoRate = Number(value.substr(0, comma), "vib");
        ins.vibratoDepth = Number(value.substr(comma + 1), "vib");
    } else {
        throw ScoreError("unknown instrument setting '" + key + "'");
    }
    // Runs after each numeric setting and looks at the whole instrument. Earlier settings passed
    // the same test, so the key named in the message is the one that broke it.
    if (ins.attack < 0 || ins.decay < 0 || ins.release < 0 || ins.sustain < 0 || ins.sustain > 1 || ins.gate <= 0 ||
        ins.gate > 1 || ins.pan < -1 || ins.pan > 1)
        throw ScoreError("instrument setting '" + key + "' out of range");
}

}  // namespace

int ParsePitch(const std::string& name) {
    // Semitones above C, indexed by letter from A, so A is 9 and C is 0.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) throw ScoreError("bad pitch '" + name + "'");
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') throw ScoreError("bad pitch '" + name + "'");
    int semis = base[letter - 'A'];
    size_t i = 1;
    // Each sign moves the pitch by one semitone and several may follow each other. Only the first
    // character is taken as the letter, so "bb3" is B flat, the same as "Bb3".
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semis += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) throw ScoreError("bad pitch '" + name + "' (octave missing)");
    std::string oct = name.substr(i);
    // The minus sign lets an octave such as -1 through to the range check below.
    for (char c : oct)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') throw ScoreError("bad pitch '" + name + "'");
    int octave = std::stoi(oct);
    // Octaves start at C and C4 is 60. "A4" gives (4 + 1) * 12 + 9 = 69, and "Bb3" gives (3 + 1) *
    // 12 + 11 - 1 = 58.
    int midi = (octave + 1) * 12 + semis;
    // Allows C0 (12) up to C9 (120).
    if (midi < 12 || midi > 120) throw ScoreError("pitch '" + name + "' out of range");
    return midi;
}

double ParseBeats(const std::string& text) {
    auto slash = text.find('/');
    // A length is a plain number or a fraction: "3/2" is 1.5 beats and "1/3" is a third of a beat.
    double v = slash == std::string::npos
                   ? Number(text, "length")
                   : Number(text.substr(0, slash), "length") / Number(text.substr(slash + 1), "length");
    // Written as !(v > 0) so that the NaN from "0/0" fails too; "1/0" gives infinity, which
    // isfinite catches.
    if (!(v > 0) || !std::isfinite(v)) throw ScoreError("length '" + text + "' must be positive");
    return v;
}

Score ParseScore(const std::string& text, const std::string& fileName) {
    Score score;
    std::map<std::string, std::vector<std::string>> patterns;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // The block being read: a pattern or a voice, its tokens with their lines.
    enum class Block { None, Pattern, Voice } block = Block::None;
    std::string blockName, blockInstrument;
    std::vector<std::pair<std::string, int>> tokens;
    // Line that opened the block, for errors that concern the block as a whole rather than one
    // token.
    int blockLine = 0;

    // Builds the error and returns it; the caller throws.
    auto fail = [&](int line, const std::string& what) -> ScoreError {
        return ScoreError(fileName + ":" + std::to_string(line) + ": " + what);
    };

    // Works in two passes: first the pattern references are replaced by their tokens, then the
    // flat list is walked with a running beat position that gives each note its start.
    auto finishVoice = [&]() {
        Voice v;
        v.name = blockName;
        v.instrument = blockInstrument;
        if (!score.instruments.count(v.instrument))
            throw fail(blockLine, "voice " + v.name + " uses unknown instrument '" + v.instrument + "'");
        // A note without its own length or velocity takes the previous one's, beginning with 1
        // beat and velocity 1. The values also carry into and out of patterns, since the list is
        // flat by then.
        double pos = 0, lastLen = 1, lastVel = 1;
        // Expand pattern references first (one level of patterns inside patterns is allowed too).
        std::vector<std::pair<std::string, int>> flat;
        // A std::function because the lambda calls itself. Tokens from a pattern get the line of
        // the reference in the voice, so errors point there and not into the pattern.
        std::function<void(const std::string&, int, int)> expand = [&](const std::string& tok, int line, int depth) {
            if (!tok.empty() && tok[0] == '@') {
                std::string ref = tok.substr(1);
                int times = 1;
                // "@riff*4" becomes the name "riff" with times = 4; without a star the pattern is
                // played once.
                auto star = ref.find('*');
                if (star != std::string::npos) {
                    try {
                        times = std::stoi(ref.substr(star + 1));
                    } catch (const std::exception&) {
                        throw fail(line, "bad repeat in '" + tok + "'");
                    }
                    ref = ref.substr(0, star);
                    if (times < 1 || times > 64) throw fail(line, "bad repeat in '" + tok + "'");
                }
                // Looked up only when a voice ends, so a pattern may refer to one defined after
                // it, as long as both stand above the end of the voice.
                auto p = patterns.find(ref);
                if (p == patterns.end()) throw fail(line, "unknown pattern '" + ref + "'");
                // Stops a pattern that refers to itself, directly or through others, which would
                // otherwise recurse without end.
                if (depth > 8) throw fail(line, "patterns nest too deep");
                for (int t = 0; t < times; ++t)
                    for (const auto& sub : p->second) expand(sub, line, depth + 1);
            } else {
                flat.emplace_back(tok, line);
            }
        };
        for (const auto& [tok, line] : tokens) expand(tok, line, 0);

        for (const auto& [tok, line] : flat) {
            // A bar check adds no time and leaves the carried length and velocity alone. With
            // meter 4, beat 8 is 2 bars and passes, while beat 7.5 is 1.875 bars and fails. The
            // tolerance absorbs rounding from lengths such as 1/3.
            if (tok == "|") {
                double bars = pos / score.meter;
                if (std::fabs(bars - std::round(bars)) > 1e-6)
                    throw fail(line, "bar check: voice " + v.name + " is at beat " + std::to_string(pos) +
                                         ", not at a bar line");
                continue;
            }
            // The suffixes are taken off from the right, so velocity has to come after length:
            // "[C4,E4]:1/2!0.8" gives velocity 0.8, then length 0.5, and leaves "[C4,E4]".
            std::string body = tok;
            double vel = lastVel;
            auto bang = body.find('!');
            if (bang != std::string::npos) {
                try {
                    vel = Number(body.substr(bang + 1), "velocity");
                } catch (const ScoreError& e) {
                    throw fail(line, e.what());
                }
                body = body.substr(0, bang);
            }
            double len = lastLen;
            auto colon = body.rfind(':');
            if (colon != std::string::npos) {
                try {
                    len = ParseBeats(body.substr(colon + 1));
                } catch (const ScoreError& e) {
                    throw fail(line, e.what());
                }
                body = body.substr(0, colon);
            }
            Note n;
            n.start = pos;
            n.length = len;
            n.velocity = vel;
            try {
                // A rest leaves the pitch list empty, so no note is stored below, but its length
                // still moves the position and carries over.
                if (body == "r") {
                } else if (!body.empty() && body.front() == '[' && body.back() == ']') {
                    std::string inner = body.substr(1, body.size() - 2);
                    std::stringstream ps(inner);
                    std::string p;
                    while (std::getline(ps, p, ',')) n.pitches.push_back(ParsePitch(Trim(p)));
                    // "[]" ends up here, as getline finds no part in an empty string.
                    if (n.pitches.empty()) throw ScoreError("empty chord");
                } else {
                    n.pitches.push_back(ParsePitch(body));
                }
            } catch (const ScoreError& e) {
                throw fail(line, e.what());
            }
            if (!n.pitches.empty()) v.notes.push_back(n);
            pos += len;
            lastLen = len;
            lastVel = vel;
        }
        // Includes rests at the end, so a voice can be filled up to the loop length with them.
        v.length = pos;
        score.voices.push_back(std::move(v));
    };

    while (std::getline(in, raw)) {
        ++lineNo;
        // In "C#4 # intro" the first sign is kept, since a note letter stands before it and a
        // digit after it; the second starts the comment.
        auto hash = raw.find('#');
        // '#' starts a comment unless it is a sharp inside a note (preceded by a letter A-G).
        while (hash != std::string::npos && hash > 0 &&
               std::string("ABCDEFGabcdefg").find(raw[hash - 1]) != std::string::npos && hash + 1 < raw.size() &&
               std::isdigit(static_cast<unsigned char>(raw[hash + 1])))
            hash = raw.find('#', hash + 1);
        std::string line = Trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        auto words = Split(line);

        if (block != Block::None) {
            // "end" closes a block only when it stands alone on its line; among other words it is
            // collected as a token.
            if (words.size() == 1 && words[0] == "end") {
                if (block == Block::Pattern) {
                    std::vector<std::string> toks;
                    for (auto& t : tokens) toks.push_back(t.first);
                    // A pattern defined again under the same name replaces the earlier one for the
                    // voices that end after it.
                    patterns[blockName] = toks;
                } else {
                    finishVoice();
                }
                block = Block::None;
                // Emptied here so that the next block does not inherit these tokens.
                tokens.clear();
                continue;
            }
            for (auto& w : words) tokens.emplace_back(w, lineNo);
            continue;
        }

        const std::string& cmd = words[0];
        try {
            if (cmd == "bgm" || cmd == "se") {
                score.kind = cmd;
            } else if (cmd == "tempo" && words.size() == 2) {
                score.tempo = Number(words[1], "tempo");
                if (score.tempo < 20 || score.tempo > 400) throw ScoreError("tempo out of range");
            } else if (cmd == "meter" && words.size() == 2) {
                // A fraction is cut off before the range check. The value serves the bar checks of
                // voices that end after this line.
                score.meter = static_cast<int>(Number(words[1], "meter"));
                if (score.meter < 1 || score.meter > 16) throw ScoreError("meter out of range");
            } else if (cmd == "loop" && words.size() == 2) {
                score.loopBeats = ParseBeats(words[1]);
            } else if (cmd == "peak" && words.size() == 2) {
                score.peak = Number(words[1], "peak");
                if (score.peak <= 0 || score.peak > 1) throw ScoreError("peak must be in (0, 1]");
            } else if (cmd == "echo" && words.size() == 4) {
                score.echoTime = ParseBeats(words[1]);
                score.echoFeedback = Number(words[2], "echo feedback");
                score.echoMix = Number(words[3], "echo mix");
                if (score.echoFeedback < 0 || score.echoFeedback >= 0.95 || score.echoMix < 0 || score.echoMix > 1)
                    throw ScoreError("echo feedback must be in [0, 0.95) and mix in [0, 1]");
            } else if (cmd == "instrument" && words.size() >= 2) {
                // Starts from a fresh Instrument, so settings not named on the line keep their
                // defaults, and a repeated name replaces the whole earlier instrument.
                Instrument ins;
                ins.name = words[1];
                for (size_t i = 2; i < words.size(); ++i) {
                    auto eq = words[i].find('=');
                    if (eq == std::string::npos) throw ScoreError("expected key=value, got '" + words[i] + "'");
                    SetInstrumentField(ins, words[i].substr(0, eq), words[i].substr(eq + 1));
                }
                score.instruments[ins.name] = ins;
            } else if (cmd == "pattern" && words.size() == 2) {
                block = Block::Pattern;
                blockName = words[1];
                blockLine = lineNo;
            } else if (cmd == "voice" && words.size() == 3) {
                block = Block::Voice;
                blockName = words[1];
                // Not checked here; finishVoice looks the instrument up when the block ends.
                blockInstrument = words[2];
                blockLine = lineNo;
            } else {
                throw ScoreError("unknown or malformed line '" + line + "'");
            }
        } catch (const ScoreError& e) {
            std::string what = e.what();
            // An error that already begins with the file name passes unchanged, so the position is
            // not put in front twice.
            if (what.rfind(fileName + ":", 0) == 0) throw;
            throw fail(lineNo, what);
        }
    }
    if (block != Block::None) throw fail(blockLine, "'" + blockName + "' has no 'end'");
    if (score.voices.empty()) throw fail(lineNo, "no voices");
    // Checked after the whole text is read, so the order of the bgm, loop and voice lines does not
    // matter here.
    if (score.kind == "bgm") {
        // ParseBeats returns only positive lengths, so a value of zero or less means that no loop
        // line was read.
        if (score.loopBeats <= 0) throw fail(lineNo, "a bgm needs 'loop BEATS'");
        // Every voice has to fill the loop exactly, apart from rounding: with "loop 16", a voice
        // of 15.5 beats is refused. Other kinds may have voices of different lengths.
        for (const auto& v : score.voices)
            if (std::fabs(v.length - score.loopBeats) > 1e-6)
                throw fail(lineNo, "voice " + v.name + " lasts " + std::to_string(v.length) + " beats, the loop " +
                                       std::to_string(score.loopBeats));
    }
    return score;
}
