/*
 * Chooses the regular and bold font files by opening candidates and testing their glyphs. Find
 * runs Pick once for each weight; Pick takes paths from the settings, FcMatch, FcJapaneseFiles or
 * the fixed tables and returns the first that passes HasJapanese, or an empty string. The nested
 * calls share one running fontconfig through the static mutex and depth counter of FontconfigUse.
 */
#include "engine/render/FontLocator.h"

#include "platform/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {
const char* const kKnownRegular[] = {
    "/usr/share/fonts/opentype/mplus/Mplus2-Medium.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf",
    "/usr/share/fonts/opentype/mplus/Mplus2-Regular.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf",
};
const char* const kKnownBold[] = {
    "/usr/share/fonts/opentype/mplus/Mplus2-Bold.otf",
    "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
};

// Fontconfig is needed only while fonts are looked up: the outermost use
// starts it and releases its configuration and caches again (FcFini), so the
// game holds none of them while it plays and leaves nothing behind at exit.
// Lookups on two threads take turns.
class FontconfigUse {
public:
    // lock_ is declared before started_, so the mutex is already held when FcInit runs. A failed
    // start is not counted, and the destructor then leaves depth_ alone.
    FontconfigUse() : lock_(mutex_), started_(FcInit()) {
        if (started_) ++depth_;
    }
    // With Find, Pick and FcMatch nested, depth_ goes 1, 2, 3 and back, and FcFini runs only at 0.
    // lock_ is released after this body, so the shutdown still happens under the mutex.
    ~FontconfigUse() {
        if (started_ && --depth_ == 0) FcFini();
    }
    FontconfigUse(const FontconfigUse&) = delete;
    FontconfigUse& operator=(const FontconfigUse&) = delete;
    explicit operator bool() const { return started_; }

private:
    // Recursive because nested uses on one thread lock it again; a plain mutex would deadlock
    // there.
    static inline std::recursive_mutex mutex_;
    static inline int depth_ = 0;
    std::unique_lock<std::recursive_mutex> lock_;
    bool started_;
};

// With the error_code overload, a path that cannot be examined gives false instead of an
// exception.
bool Readable(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

std::string Pick(const std::string& override, const char* pattern, const char* const* known, size_t knownCount) {
    if (!override.empty()) {
        if (FontLocator::HasJapanese(override)) return override;
        Log::Warning("The font " + override + " from the settings cannot draw Japanese; looking for another");
    }
    const FontconfigUse fontconfig;
    // Fontconfig may answer with its nearest font when the named family is not installed, so the
    // match must still pass the glyph test. An empty answer fails it too.
    std::string matched = FontLocator::FcMatch(pattern);
    if (FontLocator::HasJapanese(matched)) return matched;
    // Once fontconfig runs, its list is final: the known paths are not tried even if no listed
    // file passes.
    if (fontconfig) {
        for (const std::string& file : FontLocator::FcJapaneseFiles())
            if (FontLocator::HasJapanese(file)) return file;
        return "";
    }
    for (size_t i = 0; i < knownCount; ++i)
        if (FontLocator::HasJapanese(known[i])) return known[i];
    return "";
}
}  // namespace

std::string FontLocator::FcMatch(const std::string& pattern) {
    // Fontconfig's own matching, as fc-match would answer, without starting a program.
    const FontconfigUse fontconfig;
    if (!fontconfig) return "";
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return "";
    // Both substitutions must come before FcFontMatch: they apply the configuration's rules and
    // fill in the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string out;
    if (match) {
        FcChar8* file = nullptr;
        // file points into match, so the path is copied before the pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

std::vector<std::string> FontLocator::FcJapaneseFiles() {
    std::vector<std::string> out;
    const FontconfigUse fontconfig;
    if (!fontconfig) return out;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return out;
    // By the characters themselves: fonts that cover only the common kanji
    // (M+ among them) do not claim the whole "ja" language.
    FcCharSet* chars = FcCharSetCreate();
    for (FcChar32 c : {U'あ', U'タ', U'漢'}) FcCharSetAddChar(chars, c);
    // The pattern holds its own reference to the set, so the local one can be dropped at once.
    FcPatternAddCharSet(pat, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    if (FcFontSet* set = fields ? FcFontList(nullptr, pat, fields) : nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
                out.emplace_back(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    if (fields) FcObjectSetDestroy(fields);
    FcPatternDestroy(pat);
    // Pick takes the first file that passes, so sorting keeps its choice independent of the order
    // fontconfig lists them in.
    std::sort(out.begin(), out.end());
    return out;
}

bool FontLocator::HasJapanese(const std::string& path) {
    if (!Readable(path)) return false;
    bool started = false;
    // SDL_ttf is shut down below only if it was started here; otherwise fonts already open
    // elsewhere would lose their library.
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) return false;
        started = true;
    }
    bool ok = false;
    if (TTF_Font* f = TTF_OpenFont(path.c_str(), 16)) {
        // A Latin letter is required as well, so a font with only kana and kanji is refused.
        ok = TTF_GlyphIsProvided32(f, U'あ') && TTF_GlyphIsProvided32(f, U'タ') && TTF_GlyphIsProvided32(f, U'漢') &&
             TTF_GlyphIsProvided32(f, U'A');
        TTF_CloseFont(f);
    }
    if (started) TTF_Quit();
    return ok;
}

const char* const FontLocator::kNoFontMessage =
    "No font that can draw Japanese was found: install the Debian package fonts-mplus (sudo apt install "
    "fonts-mplus), or set font.regular in the settings to a font file with kana and kanji";

FontLocator::Fonts FontLocator::Find(const std::string& regularOverride, const std::string& boldOverride) {
    // Started once for both lookups.
    const FontconfigUse fontconfig;
    Fonts f;
    f.regular = Pick(regularOverride, "M PLUS 2:style=Medium", kKnownRegular, std::size(kKnownRegular));
    // Without a regular font the bold lookup is skipped and both paths stay empty. A missing bold
    // font alone is not logged here.
    if (f.regular.empty()) {
        Log::Error(kNoFontMessage);
        return f;
    }
    f.bold = Pick(boldOverride, "M PLUS 2:style=Bold", kKnownBold, std::size(kKnownBold));
    return f;
}
}  // namespace engine
