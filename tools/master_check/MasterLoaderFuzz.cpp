// libFuzzer target: the master-data loader takes any bytes without crashing,
// hanging or throwing, and either loads tables or reports errors.
#include "core/MasterDataLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    MasterLoadResult r = MasterDataLoader::Load(text);
    if (r.Master == nullptr && r.Errors.empty()) std::abort();   // a failure must say why
    if (r.Master != nullptr && !r.Errors.empty()) std::abort();  // tables only from clean data
    return 0;
}
