/*
 * Writes a backup record to the info log, one line per field, passing the UUID through
 * AccountLogin::MaskedId before it is printed.
 */
#include "services/PlayDataPack.h"

#include "platform/Log.h"
#include "services/AccountLogin.h"

void PlayDataPack::ViewMyData() const {
    Log::Info("USERUUID" + AccountLogin::MaskedId(USERUUID));
    Log::Info("USERRANK" + std::to_string(USERRANK));
    Log::Info("PAPER" + std::to_string(PAPER));
    Log::Info("DIAMOND" + std::to_string(DIAMOND));
    Log::Info("DEVICETYPE" + DEVICETYPE);
    Log::Info("COSTUME" + COSTUME);
}
