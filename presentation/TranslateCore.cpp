#include "presentation/TranslateCore.h"

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Settings.h"

#include <cstdlib>

TranslateType TranslateCore::ConfiguredLanguage() {
    return ResolveLanguage(Platform::Config().String("language"), SystemLocale());
}

TranslateType TranslateCore::ResolveLanguage(const std::string& setting, const std::string& locale) {
    if (setting == "ja") return TranslateType::Japanese;
    if (setting == "en") return TranslateType::English;
    if (!setting.empty()) Log::Error("language: unknown value \"" + setting + "\" (use \"ja\" or \"en\")");
    // "ja", "ja_JP", "ja_JP.UTF-8", "ja_JP@..." are Japanese; "jam" (Jamaican) is not.
    const bool japanese = locale.rfind("ja", 0) == 0 && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' ||
                                                         locale[2] == '@' || locale[2] == '-');
    return japanese ? TranslateType::Japanese : TranslateType::English;
}

std::string TranslateCore::SystemLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "";
}

void TranslateCore::OnSingletonAwake() {
    Log::Info(std::string("言語: ") + (setType == TranslateType::Japanese ? "Japanese" : "English"));
}
