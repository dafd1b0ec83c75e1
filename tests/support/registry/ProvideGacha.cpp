// Linked into the test binaries that reach the gacha lottery through the
// registry: provides the gacha service before any test runs.
#include "gacha/GachaService.h"

namespace {
const bool provided = (GachaService::ProvideToRegistry(), true);
}
