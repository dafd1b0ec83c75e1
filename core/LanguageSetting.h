#pragma once
// Which language the texts of the game are shown in. The configured language
// is a deployment value: the settings' "language" ("ja" or "en"); without one,
// Japanese when the system locale is Japanese, else English. While the game's
// language object lives, its choice is the current one: it installs itself
// as the source when it starts (SetCurrentSource).
#include "core/TranslateType.h"

#include <string>

class LanguageSetting {
public:
    LanguageSetting() = delete;

    // The language the installed settings and the system locale ask for.
    static TranslateType Configured();
    // setting: the "language" value ("" when absent); locale: the system's
    // message locale ("ja_JP.UTF-8", "C", ""). An unknown setting is logged
    // and falls back to the locale.
    static TranslateType Resolve(const std::string& setting, const std::string& locale);
    // The message locale from the environment: LC_ALL, then LC_MESSAGES, then
    // LANG, the first that is set and not empty.
    static std::string SystemLocale();

    // The language of the screen: the installed source's answer, else Configured().
    static TranslateType Current();
    // source answers the current language; it must be callable for the rest of
    // the process (a plain function that looks its object up). nullptr removes it.
    static void SetCurrentSource(TranslateType (*source)());
};
