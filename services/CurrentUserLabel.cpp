/*
 * Polls the data store for the current user's name each frame and keeps the label in step.
 */
#include "services/CurrentUserLabel.h"

#include "core/TranslationIds.h"
#include "platform/DataStore.h"
#include "platform/Platform.h"
#include "platform/ui/Text.h"
#include "presentation/UiKit.h"

std::string CurrentUserLabel::LineFor(const std::string& userName) {
    if (userName.empty()) return UiKit::Tr(TranslationIds::CurrentUserNothing);
    return UiKit::Tr(TranslationIds::CurrentUserIs) + userName;
}

void CurrentUserLabel::Update() {
    Text* t = label.Get();
    IDataStore* store = Platform::Services().dataStore;
    if (!t) return;
    // A missing data store reads as nobody logged in.
    const std::string line = LineFor(store ? store->CurrentUserName() : "");
    // The text is assigned only when it differs, so unchanged frames leave the label untouched.
    if (t->text != line) t->text = line;
}
