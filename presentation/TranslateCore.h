#pragma once
// The language of every translated text (and of the advertisement ids). It is
// a deployment value: the settings' "language" ("ja" or "en"); without one,
// Japanese when the system locale is Japanese, else English. A layout may
// still set setType after adding the component. It never changes while the
// game runs.
#include "core/SceneSingleton.h"
#include "core/TranslateType.h"

#include <string>

class Settings;

class TranslateCore : public SceneSingleton<TranslateCore> {
public:
    TranslateType setType = ConfiguredLanguage();

    // The language the installed settings and the system locale ask for.
    static TranslateType ConfiguredLanguage();
    // setting: the "language" value ("" when absent); locale: the system's
    // message locale ("ja_JP.UTF-8", "C", ""). An unknown setting is logged
    // and falls back to the locale.
    static TranslateType ResolveLanguage(const std::string& setting, const std::string& locale);
    // The message locale from the environment: LC_ALL, then LC_MESSAGES, then
    // LANG, the first that is set and not empty.
    static std::string SystemLocale();

protected:
    void OnSingletonAwake() override;
};
