// synth: renders a note score (assets/audio/**/*.score) to Ogg Vorbis (the
// game's files) or a 16-bit WAV (to listen to or compare).
//   synth --out FILE.ogg [--quality Q] SCORE
//   synth --out FILE.wav SCORE
//   synth --check SCORE...        parse only, report errors
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "Score.h"
#include "Synth.h"
#include "OggWriter.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    CLI::App app{"Renders Tavlo's note scores to Ogg Vorbis or WAV"};
    std::string out;
    std::vector<std::string> scores;
    bool check = false;
    int rate = 44100;
    float quality = 0.0f;
    app.add_option("--out", out, "output WAV (one score)");
    app.add_flag("--check", check, "only parse the scores");
    app.add_option("--rate", rate, "sample rate")->check(CLI::Range(8000, 96000));
    app.add_option("--quality", quality, "Vorbis quality of an .ogg output")->check(CLI::Range(-0.1f, 1.0f));
    app.add_option("scores", scores)->required();
    CLI11_PARSE(app, argc, argv);
    if (!check && (out.empty() || scores.size() != 1)) {
        std::cerr << "synth: --out needs exactly one score\n";
        return 2;
    }
    try {
        for (const auto& path : scores) {
            std::ifstream in(path);
            if (!in) throw std::runtime_error(path + ": cannot open");
            std::stringstream text;
            text << in.rdbuf();
            Score score = ParseScore(text.str(), path);
            if (check) continue;
            const Audio audio = Render(score, rate);
            if (out.size() > 4 && out.compare(out.size() - 4, 4, ".ogg") == 0)
                WriteOgg(audio, out, {quality, score.kind == "bgm"});
            else
                WriteWav(audio, out);
        }
    } catch (const std::exception& e) {
        std::cerr << "synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
