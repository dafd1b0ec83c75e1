// The baked pictures and sounds the game loads: every sheet has its image and
// index and they agree, every costume piece and thumbnail of the catalogue is
// there, character pieces sit in the shared frame, and the encoded music loops cleanly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kArtOut = std::string(TAVLO_ASSET_DIR) + "/art";
const std::string kAudioOut = std::string(TAVLO_ASSET_DIR) + "/audio";
const std::string kArtSrc = std::string(TAVLO_SOURCE_DIR) + "/assets/art";
const std::string kAudioSrc = std::string(TAVLO_SOURCE_DIR) + "/assets/audio";

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": missing (is the build's tavlo_assets target built?)");
    return json::parse(in);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Be32(const std::vector<unsigned char>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

struct PngSize {
    bool ok = false;
    uint32_t w = 0, h = 0;
};

PngSize ReadPngSize(const std::string& path) {
    auto b = ReadBytes(path);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 33 || !std::equal(sig, sig + 8, b.begin()) || std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return {};
    return {true, Be32(b, 16), Be32(b, 20)};
}

std::map<std::string, json> BakedSheets() {
    std::map<std::string, json> sheets;
    const json index = ReadJson(kArtOut + "/art_index.json");
    for (auto it = index.begin(); it != index.end(); ++it)
        sheets[it.key()] = ReadJson(kArtOut + "/" + it.value().get<std::string>());
    return sheets;
}

// A decoded Ogg Vorbis file: 16-bit samples, interleaved, and its comment tags.
struct Sound {
    bool ok = false;
    int channels = 0, rate = 0;
    long long pcmTotal = 0;  // frames, from the stream's last granule position
    std::map<std::string, std::string> tags;
    std::vector<int16_t> samples;
    long long Frames() const { return channels ? static_cast<long long>(samples.size()) / channels : 0; }
};

Sound ReadOgg(const std::string& path) {
    Sound s;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return s;
    const vorbis_info* info = ov_info(&vf, -1);
    s.channels = info->channels;
    s.rate = static_cast<int>(info->rate);
    s.pcmTotal = ov_pcm_total(&vf, -1);
    if (const vorbis_comment* c = ov_comment(&vf, -1))
        for (int i = 0; i < c->comments; ++i) {
            std::string kv(c->user_comments[i], static_cast<size_t>(c->comment_lengths[i]));
            auto eq = kv.find('=');
            if (eq != std::string::npos) s.tags[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
    char buf[8192];
    int section = 0;
    long n;
    while ((n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section)) > 0)
        for (long i = 0; i + 1 < n; i += 2) s.samples.push_back(int16_t(uint8_t(buf[i]) | (uint8_t(buf[i + 1]) << 8)));
    s.ok = n == 0;
    ov_clear(&vf);
    return s;
}

// The exact loop of a music score in frames: round(loop beats * 60 / tempo * rate).
long long LoopFrames(const std::string& scorePath, int rate) {
    std::ifstream in(scorePath);
    double tempo = 0, beats = 0;
    for (std::string word; in >> word;) {
        if (word == "tempo") in >> tempo;
        if (word == "loop") {
            std::string b;
            in >> b;
            auto slash = b.find('/');
            beats = slash == std::string::npos ? std::stod(b)
                                               : std::stod(b.substr(0, slash)) / std::stod(b.substr(slash + 1));
        }
    }
    return tempo > 0 ? std::llround(beats * 60 / tempo * rate) : -1;
}

}  // namespace

TEST(BakedArt, EverySheetHasItsImageAndAnIndexThatFitsIt) {
    auto sheets = BakedSheets();
    ASSERT_FALSE(sheets.empty());
    for (const auto& [name, index] : sheets) {
        SCOPED_TRACE(name);
        EXPECT_EQ(index.at("image").get<std::string>(), name + ".png");
        EXPECT_EQ(index.at("pixelsPerUnit").get<int>(), 100);
        PngSize png = ReadPngSize(kArtOut + "/" + name + ".png");
        ASSERT_TRUE(png.ok) << "no PNG for " << name;
        EXPECT_EQ(png.w, index.at("width").get<uint32_t>());
        EXPECT_EQ(png.h, index.at("height").get<uint32_t>());

        std::vector<std::array<int, 4>> rects;
        ASSERT_FALSE(index.at("sprites").empty());
        const json& all = index.at("sprites");
        for (auto el = all.begin(); el != all.end(); ++el) {
            const std::string& sprite = el.key();
            const json& r = el.value();
            int x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
            EXPECT_GT(w, 0) << sprite;
            EXPECT_GT(h, 0) << sprite;
            EXPECT_GE(x, 0) << sprite;
            EXPECT_GE(y, 0) << sprite;
            EXPECT_LE(x + w, int(png.w)) << sprite;
            EXPECT_LE(y + h, int(png.h)) << sprite;
            EXPECT_TRUE(std::isfinite(r.at("pivotX").get<double>())) << sprite;
            EXPECT_TRUE(std::isfinite(r.at("pivotY").get<double>())) << sprite;
            for (const auto& o : rects) {
                bool apart = x + w <= o[0] || o[0] + o[2] <= x || y + h <= o[1] || o[1] + o[3] <= y;
                EXPECT_TRUE(apart) << sprite << " overlaps another sprite";
            }
            rects.push_back({x, y, w, h});
        }
    }
}

TEST(BakedArt, EverySourceIsBaked) {
    auto sheets = BakedSheets();
    for (const auto& dir : fs::directory_iterator(kArtSrc + "/sheets")) {
        if (!dir.is_directory()) continue;
        const std::string name = dir.path().filename().string();
        ASSERT_TRUE(sheets.count(name)) << "sheet " << name << " is not baked";
        std::set<std::string> want;
        for (const auto& f : fs::directory_iterator(dir.path()))
            if (f.path().extension() == ".svg") want.insert(f.path().stem().string());
        std::set<std::string> have;
        const json& all = sheets[name].at("sprites");
        for (auto el = all.begin(); el != all.end(); ++el) have.insert(el.key());
        EXPECT_EQ(want, have) << "sheet " << name;
        if (name.rfind("costume_", 0) == 0) {
            EXPECT_TRUE(sheets.count("thumb_" + name.substr(8))) << "no thumbnails for " << name;
        }
    }
    for (const auto& f : fs::directory_iterator(kArtSrc + "/single")) {
        const std::string name = f.path().stem().string();
        ASSERT_TRUE(sheets.count(name)) << "picture " << name << " is not baked";
        // A picture loaded as a texture is the whole image: one sprite covering it.
        const auto& idx = sheets[name];
        ASSERT_EQ(idx.at("sprites").size(), 1u) << name;
        const auto& r = idx.at("sprites").at(name);
        EXPECT_EQ(r.at("x").get<int>(), 0) << name;
        EXPECT_EQ(r.at("y").get<int>(), 0) << name;
        EXPECT_EQ(r.at("w").get<int>(), idx.at("width").get<int>()) << name;
        EXPECT_EQ(r.at("h").get<int>(), idx.at("height").get<int>()) << name;
    }
}

// A costume piece is drawn on the shared character frame; whatever it draws
// beyond the frame is lost, so no baked piece may reach the frame's edge (a
// hat cut flat at the top, a sleeve cut at the side).
TEST(BakedArt, NoCostumePieceIsCutAtTheEdgeOfTheCharacterFrame) {
    const json frame = ReadJson(kArtOut + "/chara_frame.json");
    const double w = frame.at("width"), h = frame.at("height");
    const double ox = frame.at("originX"), oy = frame.at("originY"), ppu = frame.at("pixelsPerUnit");
    int pieces = 0;
    for (const auto& [name, sheet] : BakedSheets()) {
        if (name.rfind("costume_", 0) != 0) continue;
        const double scale = sheet.at("pixelsPerUnit").get<double>() / ppu;  // sheet pixels per frame pixel
        for (const auto& [sprite, r] : sheet.at("sprites").items()) {
            ++pieces;
            const double sw = r.at("w").get<double>() / scale, sh = r.at("h").get<double>() / scale;
            const double px = r.at("pivotX"), py = r.at("pivotY");
            // The piece's rectangle on the frame (x right, y down), from its pivot at the origin.
            const double left = ox - px * sw, right = left + sw;
            const double bottom = oy + py * sh, top = bottom - sh;
            EXPECT_GT(left, 1) << sprite << " reaches the left edge";
            EXPECT_LT(right, w - 1) << sprite << " reaches the right edge";
            EXPECT_GT(top, 1) << sprite << " reaches the top edge";
            EXPECT_LT(bottom, h - 1) << sprite << " reaches the bottom edge";
        }
    }
    size_t catalogue = 0;  // every piece of every item
    for (const json& item : ReadJson(kArtSrc + "/items.json")) catalogue += item.at("sprites").size();
    EXPECT_EQ(static_cast<size_t>(pieces), catalogue);
}

TEST(BakedArt, PicturesTheScreensNameExist) {
    auto sheets = BakedSheets();
    for (const char* name :
         {"cloth", "heart", "diamond", "diamond_high", "cardcoin", "stamina", "item1", "mugi", "tomato", "cone",
          "ichigo", "kabocha", "N_Back", "R_Back", "SR_Back", "PN_Back", "PR_Back", "PSR_Back"})
        EXPECT_TRUE(sheets.count(name)) << name;
    const std::map<std::string, std::vector<std::string>> inSheets = {
        {"farm",
         {"plot_empty", "plot_soil", "mugi_0", "mugi_1", "mugi_2", "tomato_0", "tomato_1", "tomato_2", "cone_0",
          "cone_1", "cone_2", "ichigo_0", "ichigo_1", "ichigo_2", "kabocha_0", "kabocha_1", "kabocha_2"}},
        {"effects", {"fx_seed", "fx_sparkle"}},
        {"reveal", {"reveal_spin", "popup_ribbon"}},
        {"ui", {"header_bar", "header_slot", "gauge_bg", "gauge_fill_exp"}},
        {"ui_round", {"btn_round_blue", "btn_round_green", "btn_round_pink", "btn_round_purple", "btn_round_yellow"}},
        {"ui_farm", {"btn_pink", "swipe_hint"}},
        {"ui_tutorial", {"tutorial_spot", "tutorial_arrow"}},
        {"gacha", {"gacha_machine_cloth", "gacha_machine_diamond"}},
        {"gacha_banner", {"gacha_banner_cloth", "gacha_banner_diamond"}},
        {"icons",
         {"icon_option", "icon_back", "icon_gacha", "icon_farm", "icon_dressup", "icon_collection", "icon_bokinbako"}},
    };
    for (const auto& [sheet, sprites] : inSheets) {
        ASSERT_TRUE(sheets.count(sheet)) << sheet;
        for (const auto& s : sprites) EXPECT_TRUE(sheets[sheet].at("sprites").contains(s)) << sheet << "/" << s;
    }
}

// A sheet is held whole while a screen shows any of its sprites, so little of
// it may be empty: at most 40% more than its sprites and their padding.
TEST(BakedArt, NoSheetIsMostlyEmpty) {
    for (const auto& [name, sheet] : BakedSheets()) {
        const json& sprites = sheet.at("sprites");
        if (sprites.size() < 2) continue;  // a single picture is exactly its sprite
        double used = 0;
        for (const auto& [sprite, r] : sprites.items())
            used += (r.at("w").get<double>() + 2) * (r.at("h").get<double>() + 2);
        const double area = sheet.at("width").get<double>() * sheet.at("height").get<double>();
        EXPECT_LE(area, used * 1.4) << name << " is " << sheet.at("width") << " x " << sheet.at("height");
    }
}

TEST(BakedArt, EveryCatalogueItemHasItsPiecesAndThumbnail) {
    auto sheets = BakedSheets();
    const json items = ReadJson(kArtSrc + "/items.json");
    // The pieces each kind of list may carry, and the marker its UUIDs start with.
    const std::map<std::string, std::pair<std::string, std::set<std::string>>> kinds = {
        {"Tops3", {"T3_", {"Main", "Left1", "Right1", "Left2", "Right2"}}},
        {"Tops2", {"T2_", {"Main", "Left1", "Right1", "Left2", "Right2"}}},
        {"Tops1", {"T1_", {"Main", "Left1", "Right1", "Left2", "Right2"}}},
        {"Bottoms2", {"BTM2_", {"Main", "Left1", "Right1"}}},
        {"Bottoms1", {"BTM1_", {"Main", "Left1", "Right1"}}},
        {"OnePiece3", {"ONE3_", {"Main", "Left1", "Right1"}}},
        {"OnePiece2", {"ONE2_", {"Main", "Left1", "Right1"}}},
        {"OnePiece1", {"ONE1_", {"Main", "Left1", "Right1"}}},
        {"Special", {"SP_", {"Main", "Left1", "Right1", "Back", "B_Left", "B_Right"}}},
        {"SocksShoes", {"SS_", {"Left", "Right"}}},
        {"AccessoryTop", {"ACT_", {"Top"}}},
        {"AccessoryLeft", {"ACB_L", {"Body"}}},
        {"AccessoryRight", {"ACB_R", {"Body"}}},
        {"BraceletLeft", {"BRB_L", {"Left"}}},
        {"BraceletRight", {"BRB_R", {"Right"}}},
        {"BraceletDouble", {"BRB_D", {"Left", "Right"}}},
    };
    std::map<std::string, int> perList;
    std::set<std::string> uuids;
    const std::set<std::string> rarities = {"N", "R", "SR", "PN", "PR", "PSR"};
    for (const auto& it : items) {
        const std::string list = it.at("list"), uuid = it.at("uuid");
        SCOPED_TRACE(uuid);
        ASSERT_TRUE(kinds.count(list)) << list;
        EXPECT_TRUE(uuids.insert(uuid).second) << "duplicate UUID";
        const auto& [marker, allowed] = kinds.at(list);
        EXPECT_EQ(uuid.rfind(marker, 0), 0u) << "UUID does not start with " << marker;
        EXPECT_TRUE(rarities.count(it.at("rare").get<std::string>()));
        EXPECT_FALSE(it.at("name_ja").get<std::string>().empty());
        EXPECT_FALSE(it.at("name_en").get<std::string>().empty());
        ++perList[list];
        const std::string sheet = "costume_" + list, thumbs = "thumb_" + list;
        ASSERT_TRUE(sheets.count(sheet));
        ASSERT_TRUE(sheets.count(thumbs));
        for (const auto& part : it.at("parts")) {
            EXPECT_TRUE(allowed.count(part.get<std::string>())) << "piece " << part;
            EXPECT_TRUE(sheets[sheet].at("sprites").contains(uuid + "_" + part.get<std::string>())) << "piece " << part;
        }
        ASSERT_TRUE(sheets[thumbs].at("sprites").contains(uuid));
        const auto& t = sheets[thumbs].at("sprites").at(uuid);
        EXPECT_EQ(t.at("w"), t.at("h")) << "thumbnails are square";
    }
    for (const auto& [list, kind] : kinds) EXPECT_GE(perList[list], 3) << list;
    for (const char* owned : {"T1_00001", "BTM1_00002", "ONE3_00001", "SS_00016"})
        EXPECT_TRUE(uuids.count(owned)) << "default item " << owned;
}

// A piece placed at local (0,0) sits where it was drawn: its pivot is the frame
// origin (hair and tail: their roots), so the rectangle that pivot implies lies
// inside the character frame.
TEST(BakedArt, CharacterPiecesPivotInTheSharedFrame) {
    auto sheets = BakedSheets();
    const json frame = ReadJson(kArtOut + "/chara_frame.json");
    const double fw = frame.at("width"), fh = frame.at("height");
    auto check = [&](const std::string& sheet, const std::string& sprite, double px, double py) {
        const auto& r = sheets.at(sheet).at("sprites").at(sprite);
        const double w = r.at("w"), h = r.at("h");
        const double left = px - r.at("pivotX").get<double>() * w;
        const double top = py - (1.0 - r.at("pivotY").get<double>()) * h;
        EXPECT_GE(left, -1.0) << sprite;
        EXPECT_GE(top, -1.0) << sprite;
        EXPECT_LE(left + w, fw + 1.0) << sprite;
        EXPECT_LE(top + h, fh + 1.0) << sprite;
    };
    const double ox = frame.at("originX"), oy = frame.at("originY");
    const double hx = frame.at("hairRoot").at("x"), hy = frame.at("hairRoot").at("y");
    const double tx = frame.at("tailRoot").at("x"), ty = frame.at("tailRoot").at("y");
    for (const char* body : {"kitune", "inu", "kuma", "neko", "usagi"}) {
        const std::string sheet = std::string("chara_") + body;
        ASSERT_TRUE(sheets.count(sheet)) << sheet;
        EXPECT_EQ(sheets[sheet].at("sprites").size(), 10u) << sheet;
        for (const char* piece : {"Body", "Head", "EarLeft", "EarRight", "EyeOpen", "EyeHalf", "EyeClose"})
            check(sheet, std::string(body) + "_" + piece, ox, oy);
        check(sheet, std::string(body) + "_HairFront", hx, hy);
        check(sheet, std::string(body) + "_HairBack", hx, hy);
        check(sheet, std::string(body) + "_Tail", tx, ty);
    }
    for (const auto& [name, index] : sheets) {
        if (name.rfind("costume_", 0) != 0) continue;
        const json& all = index.at("sprites");
        for (auto el = all.begin(); el != all.end(); ++el) check(name, el.key(), ox, oy);
    }
}

TEST(BakedAudio, EveryScoreIsEncodedAsPlayableOggVorbis) {
    std::set<std::string> bgm, se;
    for (const auto& [dir, names] : {std::pair<std::string, std::set<std::string>*>{"bgm", &bgm}, {"se", &se}})
        for (const auto& f : fs::directory_iterator(kAudioSrc + "/" + dir))
            if (f.path().extension() == ".score") names->insert(f.path().stem().string());
    for (const char* need : {"DeforutoBGM", "CutivationBGM", "CollectionBGM"}) EXPECT_TRUE(bgm.count(need)) << need;
    for (const char* need : {"buttontap", "buttonclose"}) EXPECT_TRUE(se.count(need)) << need;

    for (const auto& name : bgm) {
        SCOPED_TRACE(name);
        Sound w = ReadOgg(kAudioOut + "/BGM/" + name + ".ogg");
        ASSERT_TRUE(w.ok) << "not a readable Ogg Vorbis file (or missing)";
        EXPECT_EQ(w.channels, 2);
        EXPECT_EQ(w.rate, 44100);
        // The loop is exactly the score's length, sample for sample, tagged so
        // the mixer repeats just it; the encoded run-in and run-out lie outside.
        const long long loop = LoopFrames(kAudioSrc + "/bgm/" + name + ".score", w.rate);
        EXPECT_GE(double(loop) / w.rate, 20.0);
        EXPECT_EQ(w.tags["LOOPLENGTH"], std::to_string(loop));
        const long long start = std::stoll(w.tags["LOOPSTART"]);
        EXPECT_GT(start, 0);
        EXPECT_EQ(w.pcmTotal, w.Frames());
        EXPECT_GE(w.Frames(), start + loop);
    }
    for (const auto& name : se) {
        SCOPED_TRACE(name);
        Sound w = ReadOgg(kAudioOut + "/SE/" + name + ".ogg");
        ASSERT_TRUE(w.ok) << "not a readable Ogg Vorbis file (or missing)";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.tags.count("LOOPLENGTH"), 0u) << "effects play once";
        ASSERT_FALSE(w.samples.empty());
        EXPECT_LT(double(w.samples.size()) / w.rate, 5.0) << "an effect is short";
        // starts from silence and fades out: no click at either end
        EXPECT_LT(std::abs(w.samples.front()), 600);
        EXPECT_LT(std::abs(w.samples.back()), 200);
        int peak = 0;
        for (auto s : w.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 8000) << "audible";
    }
}

// The music ships small: all of it together at most 1.5 MB.
TEST(BakedAudio, TheMusicFitsItsSizeBudget) {
    std::uintmax_t total = 0;
    for (const auto& f : fs::directory_iterator(kAudioOut + "/BGM")) total += f.file_size();
    EXPECT_GT(total, 0u);
    EXPECT_LE(total, 1500u * 1000u) << "music bytes";
}

// Where the loop wraps, the curve runs on smoothly: the second differences
// across the seam are no bigger than those of the music just around it, so
// there is no click when it repeats (a tail cut off at the end, or a start
// that lacks the ringing of the end, shows up as a kink there). Checked on the
// decoded file the game plays: the encoded run-out after the loop is the loop's
// start encoded once more, so it tells how far the two codings of the same
// frames differ; the seam may differ by that and no more, and that coding
// difference stays at the level of the encoder's noise.
TEST(BakedAudio, MusicLoopsWithoutAClick) {
    for (const char* name : {"DeforutoBGM", "CutivationBGM", "CollectionBGM"}) {
        SCOPED_TRACE(name);
        Sound w = ReadOgg(kAudioOut + "/BGM/" + std::string(name) + ".ogg");
        ASSERT_TRUE(w.ok);
        ASSERT_EQ(w.channels, 2);
        const long start = std::stol(w.tags["LOOPSTART"]), frames = std::stol(w.tags["LOOPLENGTH"]);
        ASSERT_GT(frames, 1000);
        ASSERT_LE(start + frames, w.Frames());
        constexpr long kSpan = 64;
        for (int ch = 0; ch < 2; ++ch) {
            // What the player hears: the loop's frames, over and over.
            auto at = [&](long i) { return int(w.samples[2 * (start + ((i % frames) + frames) % frames) + ch]); };
            auto runOut = [&](long k) { return int(w.samples[2 * (start + frames + k) + ch]); };
            int seam = 0, around = 0, coding = 0;
            for (long i = -kSpan; i < kSpan; ++i) {
                const int d2 = std::abs(at(i + 1) - 2 * at(i) + at(i - 1));
                if (i == -1 || i == 0)
                    seam = std::max(seam, d2);
                else
                    around = std::max(around, d2);
            }
            for (long k = -2; k <= 2; ++k) coding = std::max(coding, std::abs(at(k) - runOut(k)));
            EXPECT_LE(coding, 600) << "channel " << ch << ": the loop's two codings differ beyond noise";
            EXPECT_LE(seam, around + 8 + coding) << "channel " << ch;
        }
    }
}
