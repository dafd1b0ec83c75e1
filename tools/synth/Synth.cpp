/*
 * Renders each pitch of each note as a separate mono tone, pans it into a stereo mix, then runs
 * the mix through echo, a master low-pass and a final gain. The gain comes last because it is
 * measured on the filtered mix. A music mix has a fixed length and its tails, echo and filter
 * state wrap round to the start, while an effect gets its length from its notes and is folded to
 * mono. Oscillator and filter state lives within one tone, but the noise seed counts up across
 * tones, so the order of voices and notes affects the output.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Deterministic noise (the same file every build).
struct Noise {
    uint32_t state;
    // Xorshift maps zero to zero for good, so the added constant keeps seed 0 from sticking there.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

// Correction that rounds off an oscillator's jump within one sample either side of it; t is the
// phase in 0..1 and dt the phase step per sample. At t = 0 it returns -1, so a saw there gives -1
// - (-1) = 0, the middle of its jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Two cascaded one-pole stages (12 dB per octave): soft enough to keep the
// instruments round, steep enough to take the fizz off bright waves.
struct OnePole {
    // Both stages keep their state between samples, and High runs through Low, so each signal
    // needs its own object and one call per sample.
    double a = 0, z = 0, z2 = 0;
    bool on = false;
    void SetLowpass(double hz, double rate) {
        on = hz > 0;
        // The coefficient nears 1 as the cutoff rises: 9000 Hz at a rate of 44100 gives about
        // 0.72.
        if (on) a = 1.0 - std::exp(-2.0 * kPi * hz / rate);
    }
    double Low(double x) {
        if (!on) return x;
        z += a * (x - z);
        z2 += a * (z - z2);
        return z2;
    }
    // The off case is tested here because Low then returns x itself, and x - x would silence the
    // sound.
    double High(double x) { return on ? x - Low(x) : x; }
};

// Master low-pass over the mix (stereo, two stages) against aliasing fizz.
constexpr double kMasterLowpassHz = 9000;
// Loudness of every music track (RMS, about -17 dBFS).
constexpr double kMusicRms = 0.14;

// ADSR level at time t (seconds) for a note held for `held` seconds.
double Envelope(const Instrument& ins, double t, double held) {
    auto sustainPart = [&](double tt) {
        if (tt < ins.attack) return ins.attack > 0 ? tt / ins.attack : 1.0;
        double k = tt - ins.attack;
        if (ins.decay <= 0) return ins.sustain;
        // Dividing by 3 leaves about 5% of the drop after the decay time: with sustain 0.7 the
        // level is then about 0.715.
        return ins.sustain + (1.0 - ins.sustain) * std::exp(-k / (ins.decay / 3.0));
    };
    if (t < held) return sustainPart(t);
    // The release starts from the level actually reached, so a note held for half its attack fades
    // from 0.5 without a jump.
    double level = sustainPart(held);
    double k = t - held;
    if (ins.release <= 0) return 0;
    if (k >= ins.release) return 0;
    // exponential-looking fade that reaches zero exactly at the release end
    double x = 1.0 - k / ins.release;
    return level * x * x;
}

// Renders one pitch of one note into a mono scratch buffer.
std::vector<float> RenderTone(const Instrument& ins, int midi, double heldSeconds, double velocity, int rate,
                              uint32_t seed) {
    const double total = heldSeconds + ins.release;
    const size_t n = static_cast<size_t>(std::ceil(total * rate)) + 1;
    std::vector<float> out(n, 0.0f);
    const double baseHz = MidiToHz(midi + 12.0 * ins.octave);
    Noise noise(seed);
    OnePole lp, hp;
    lp.SetLowpass(ins.lowpass, rate);
    hp.SetLowpass(ins.highpass, rate);
    // Phases count cycles in 0..1. The second oscillator starts a quarter cycle ahead, so the
    // detuned pair does not begin aligned.
    double phase = 0, phase2 = 0.25, modPhase = 0;

    // Karplus-Strong string for "pluck".
    std::vector<double> ks;
    size_t ksPos = 0;
    if (ins.wave == "pluck") {
        // The string holds one period of samples: 440 Hz at 44100 gives 100. Its length is fixed
        // here, so bend and vibrato do not move a pluck's pitch. The minimum of 2 leaves a
        // neighbour to average with.
        size_t len = std::max<size_t>(2, static_cast<size_t>(rate / baseHz));
        ks.resize(len);
        for (auto& v : ks) v = noise.Next() * 0.8;
        // soften the initial burst
        for (int pass = 0; pass < 4; ++pass)
            for (size_t i = 1; i < len; ++i) ks[i] = 0.5 * (ks[i] + ks[i - 1]);
    }

    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = Envelope(ins, t, heldSeconds);
        // The time test matters because the envelope is also zero on the first sample of an
        // attack. The rest of the buffer is already silent.
        if (env <= 0 && t > heldSeconds) break;
        double semis = 0;
        // The glide is linear over the hold and stays at its full value through the release; the
        // small minimum avoids dividing by zero.
        if (ins.bend != 0) semis += ins.bend * std::min(1.0, t / std::max(1e-3, heldSeconds));
        double hz = baseHz * std::pow(2.0, semis / 12.0);
        if (ins.vibratoDepth > 0) {
            // Vibrato is absent for the first 0.12 s and reaches full depth at 0.37 s.
            double onset = std::min(1.0, std::max(0.0, (t - 0.12) / 0.25));
            hz *= 1.0 + ins.vibratoDepth * onset * std::sin(2.0 * kPi * ins.vibratoRate * t);
        }
        const double dt = hz / rate;
        double s = 0;
        const std::string& w = ins.wave;
        if (w == "sine") {
            s = std::sin(2.0 * kPi * phase);
        } else if (w == "triangle") {
            s = 4.0 * std::fabs(phase - 0.5) - 1.0;
        } else if (w == "saw") {
            s = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        } else if (w == "square") {
            // A square jumps up at phase 0 and down at phase 0.5, so the second correction is
            // shifted half a cycle and subtracted.
            s = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
            s *= 0.7;
        } else if (w == "fm") {
            // The modulation depth fades from fmIndex, so the tone starts bright and settles
            // towards a plain sine.
            double idx = ins.fmIndex * std::exp(-t / std::max(1e-3, ins.fmDecay));
            s = std::sin(2.0 * kPi * phase + idx * std::sin(2.0 * kPi * modPhase));
            modPhase += dt * ins.fmRatio;
            modPhase -= std::floor(modPhase);
        } else if (w == "pluck") {
            size_t next = (ksPos + 1) % ks.size();
            double v = ks[ksPos];
            // Averaging neighbours with a slight loss makes the string fade, high harmonics first.
            // The old value was read above, before this overwrites it.
            ks[ksPos] = 0.996 * 0.5 * (ks[ksPos] + ks[next]);
            ksPos = next;
            s = v;
        } else if (w == "noise") {
            s = noise.Next();
        } else if (w == "kick") {
            // The pitch starts at four times the base and drops quickly: a 50 Hz base starts at
            // 200 Hz and is near 105 Hz after 30 ms.
            double f = baseHz * (1.0 + 3.0 * std::exp(-t / 0.03));
            phase += f / rate - dt;  // the sweep replaces the plain increment below
            s = std::sin(2.0 * kPi * phase);
        } else if (w == "snare") {
            s = 0.6 * noise.Next() * std::exp(-t / 0.08) + 0.4 * std::sin(2.0 * kPi * phase) * std::exp(-t / 0.05);
        } else if (w == "hat") {
            s = noise.Next() * std::exp(-t / 0.03);
        }
        if (ins.detune > 0 && (w == "sine" || w == "triangle" || w == "saw")) {
            double s2 = w == "sine"       ? std::sin(2.0 * kPi * phase2)
                        : w == "triangle" ? 4.0 * std::fabs(phase2 - 0.5) - 1.0
                                          : 2.0 * phase2 - 1.0 - PolyBlep(phase2, dt * (1 + ins.detune));
            s = 0.5 * (s + s2);
            phase2 += dt * (1.0 + ins.detune);
            phase2 -= std::floor(phase2);
        }
        phase += dt;
        // Wrapping keeps the phase in 0..1, which the wave formulas and PolyBlep rely on.
        phase -= std::floor(phase);
        s = hp.High(lp.Low(s));
        out[i] = static_cast<float>(s * env * ins.gain * velocity);
    }
    return out;
}

}  // namespace

Audio Render(const Score& score, int sampleRate) {
    Audio audio;
    audio.sampleRate = sampleRate;
    const bool music = score.kind == "bgm";
    audio.channels = music ? 2 : 1;
    const double secondsPerBeat = 60.0 / score.tempo;

    size_t frames = 0;
    if (music) {
        // For example, 16 beats at tempo 120 last 8 s, which is 352800 frames at 44100.
        frames = static_cast<size_t>(std::llround(score.loopBeats * secondsPerBeat * sampleRate));
    } else {
        double end = 0;
        for (const auto& v : score.voices) {
            const auto& ins = score.instruments.at(v.instrument);
            for (const auto& n : v.notes)
                end = std::max(end, (n.start + n.length * ins.gate) * secondsPerBeat + ins.release);
        }
        // Leaves room for six echo delays after the last note.
        if (score.echoMix > 0) end += score.echoTime * secondsPerBeat * 6;
        frames = static_cast<size_t>(std::ceil(end * sampleRate)) + 1;
    }
    std::vector<double> left(frames, 0.0), right(frames, 0.0);

    uint32_t seed = 1;
    for (const auto& v : score.voices) {
        const auto& ins = score.instruments.at(v.instrument);
        const double pan = std::clamp(ins.pan, -1.0, 1.0);
        // Constant-power panning: the squares of both gains add up to 1, so the centre gives about
        // 0.707 on each side.
        const double gl = std::cos((pan + 1) * kPi / 4), gr = std::sin((pan + 1) * kPi / 4);
        for (const auto& n : v.notes) {
            // Computed from the absolute beat, so rounding errors do not add up over a long score.
            const size_t start = static_cast<size_t>(std::llround(n.start * secondsPerBeat * sampleRate));
            const double held = n.length * ins.gate * secondsPerBeat;
            for (int p : n.pitches) {
                auto tone = RenderTone(ins, p, held, n.velocity, sampleRate, seed++);
                for (size_t i = 0; i < tone.size(); ++i) {
                    size_t at = start + i;
                    if (at >= frames) {
                        if (!music) break;
                        at %= frames;  // the tail rings on into the start of the loop
                    }
                    left[at] += tone[i] * gl;
                    right[at] += tone[i] * gr;
                }
            }
        }
    }

    // Ping-pong echo. For music it runs round the loop until its state
    // settles, so the echo at the start continues the one at the end.
    if (score.echoMix > 0 && score.echoTime > 0) {
        const size_t delay = std::max<size_t>(1, static_cast<size_t>(score.echoTime * secondsPerBeat * sampleRate));
        std::vector<double> dl(delay, 0.0), dr(delay, 0.0);
        std::vector<double> wetL(frames, 0.0), wetR(frames, 0.0);
        size_t pos = 0;
        // Counts the repeats until the feedback falls to 1e-4, converts them to loops and adds two
        // passes. With feedback 0.5, a delay of 11025 and 352800 frames, about 13.3 repeats take
        // 0.42 of a loop, rounded up to 1, so 3 passes run. The 0.05 minimum keeps the logarithm
        // finite at zero feedback.
        const int passes =
            music ? 1 +
                        static_cast<int>(std::ceil(std::log(1e-4) / std::log(std::max(0.05, score.echoFeedback)) *
                                                   delay / static_cast<double>(frames))) +
                        1
                  : 1;
        // The delay lines and pos carry over between passes, while the wet buffers are
        // overwritten, so the last pass is the one heard.
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                double outL = dl[pos], outR = dr[pos];
                wetL[i] = outL;
                wetR[i] = outR;
                dl[pos] = right[i] * 0.5 + outR * score.echoFeedback;  // cross-feed: ping-pong
                dr[pos] = left[i] * 0.5 + outL * score.echoFeedback;
                pos = (pos + 1) % delay;
            }
        }
        // Mixed in only now because every pass reads the dry left and right as its input.
        for (size_t i = 0; i < frames; ++i) {
            left[i] += wetL[i] * score.echoMix;
            right[i] += wetR[i] * score.echoMix;
        }
    }

    // Master low-pass. Music runs it round the loop twice so the filter state
    // at the start is the one left at the end.
    {
        OnePole fl, fr;
        fl.SetLowpass(kMasterLowpassHz, sampleRate);
        fr.SetLowpass(kMasterLowpassHz, sampleRate);
        if (music)
            for (size_t i = 0; i < frames; ++i) {
                fl.Low(left[i]);
                fr.Low(right[i]);
            }
        for (size_t i = 0; i < frames; ++i) {
            left[i] = fl.Low(left[i]);
            right[i] = fr.Low(right[i]);
        }
    }

    // Normalise to the requested peak.
    // Music is also held to one loudness so the screens' tracks match.
    double peak = 1e-9, energy = 0;
    for (size_t i = 0; i < frames; ++i) {
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        energy += left[i] * left[i] + right[i] * right[i];
    }
    double gain = score.peak / peak;
    // The smaller gain wins, so matching loudness never lifts the peak above the requested one. A
    // mix with peak 0.5 and RMS 0.1 at a requested 0.8 gets 1.4 rather than 1.6.
    if (music && energy > 0) gain = std::min(gain, kMusicRms / std::sqrt(energy / (2.0 * frames)));
    audio.samples.resize(frames * audio.channels);
    for (size_t i = 0; i < frames; ++i) {
        double l = left[i] * gain, r = right[i] * gain;
        if (music) {
            audio.samples[2 * i] = static_cast<float>(l);
            audio.samples[2 * i + 1] = static_cast<float>(r);
        } else {
            audio.samples[i] = static_cast<float>(0.5 * (l + r));
        }
    }
    if (!music) {
        // Mono effects: re-normalise the downmix and trim the silent tail.
        double p = 1e-9;
        for (float s : audio.samples) p = std::max(p, static_cast<double>(std::fabs(s)));
        for (float& s : audio.samples) s = static_cast<float>(s * score.peak / p);
        size_t last = audio.samples.size();
        while (last > 1 && std::fabs(audio.samples[last - 1]) < 1e-4) --last;
        audio.samples.resize(std::max<size_t>(last, 1));
        // Fades the last 5 ms, 220 samples at 44100, or the whole sound if shorter. The final
        // sample is multiplied by 0, so the cut makes no click.
        const size_t fade = std::min<size_t>(audio.samples.size(), sampleRate / 200);
        for (size_t i = 0; i < fade; ++i) audio.samples[audio.samples.size() - 1 - i] *= static_cast<float>(i) / fade;
    }
    return audio;
}
