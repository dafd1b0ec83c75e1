/*
 * Turns a data-store refusal into text for the account screens: Reason passes the error's code to
 * ReasonId and translates the row it returns.
 */
#include "services/AccountMessages.h"

#include "core/TranslationIds.h"
#include "platform/DataStore.h"
#include "presentation/UiKit.h"

#include <map>

namespace AccountMessages {
int ReasonId(const std::string& code) {
    static const std::map<std::string, int> ids = {
        {"NameTaken", TranslationIds::AccountNameTaken},
        {"InvalidEmail", TranslationIds::AccountBadEmail},
        {"PasswordTooShort", TranslationIds::AccountShortPassword},
        {"InvalidPassword", TranslationIds::AccountLongPassword},
        {"WrongNameOrPassword", TranslationIds::AccountWrongNameOrPassword},
        {"TooManyAttempts", TranslationIds::AccountTooManyAttempts},
        {"ServiceUnavailable", TranslationIds::AccountNoAnswer},
        {"InvalidName", TranslationIds::AccountBadName},
        {"NotLoggedIn", TranslationIds::AccountNotLoggedIn},
    };
    // The match is exact and case-sensitive, so "nametaken" or an empty code falls to the
    // catch-all row.
    auto it = ids.find(code);
    return it != ids.end() ? it->second : TranslationIds::AccountOtherError;
}

// Only row ids are kept in the map; the text is looked up at each call.
std::string Reason(const DataStoreError& error) { return UiKit::Tr(ReasonId(error.Code)); }
}  // namespace AccountMessages
