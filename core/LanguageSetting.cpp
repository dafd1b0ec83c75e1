/*
 * Picks the display language on each Current() call: it asks the installed source or, while there
 * is none, resolves the settings and the environment afresh, so no answer is cached here.
 */
#include "core/LanguageSetting.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <cstdlib>

namespace {
TranslateType (*currentSource)() = nullptr;
}

TranslateType LanguageSetting::Configured() { return Resolve(Platform::Config().String("language"), SystemLocale()); }

// A locale that starts with "ja" and is not two characters long has a third one, so reading
// locale[2] stays in range.
TranslateType LanguageSetting::Resolve(const std::string& setting, const std::string& locale) {
    // The match is exact, so "JA" counts as unknown and is logged before the locale decides.
    if (setting == "ja") return TranslateType::Japanese;
    if (setting == "en") return TranslateType::English;
    if (!setting.empty()) Log::Error("language: unknown value \"" + setting + "\" (use \"ja\" or \"en\")");
    // "ja", "ja_JP", "ja_JP.UTF-8", "ja_JP@..." are Japanese; "jam" (Jamaican) is not.
    const bool japanese = locale.rfind("ja", 0) == 0 && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' ||
                                                         locale[2] == '@' || locale[2] == '-');
    return japanese ? TranslateType::Japanese : TranslateType::English;
}

std::string LanguageSetting::SystemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "";
}

TranslateType LanguageSetting::Current() { return currentSource ? currentSource() : Configured(); }

void LanguageSetting::SetCurrentSource(TranslateType (*source)()) { currentSource = source; }
