// Linked into the test binaries that reach scene navigation through the
// registry: provides the scene service before any test runs.
#include "presentation/SceneService.h"

namespace {
const bool provided = (SceneService::ProvideToRegistry(), true);
}
