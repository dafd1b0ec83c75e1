/*
 * Passes language questions on to LanguageSetting and, on awake, registers the component's setType
 * as the current language.
 */
#include "presentation/TranslateCore.h"

#include "core/LanguageSetting.h"
#include "platform/Log.h"

TranslateType TranslateCore::ConfiguredLanguage() { return LanguageSetting::Configured(); }

TranslateType TranslateCore::ResolveLanguage(const std::string& setting, const std::string& locale) {
    return LanguageSetting::Resolve(setting, locale);
}

std::string TranslateCore::SystemLocale() { return LanguageSetting::SystemLocale(); }

void TranslateCore::OnSingletonAwake() {
    // Looks the instance up on each call and captures nothing, so it follows later changes to
    // setType and falls back when no instance exists.
    LanguageSetting::SetCurrentSource([] {
        const TranslateCore* language = Instance();
        return language ? language->setType : LanguageSetting::Configured();
    });
    Log::Info(std::string("言語: ") + (setType == TranslateType::Japanese ? "Japanese" : "English"));
}
