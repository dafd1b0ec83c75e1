/*
 * Stores an entry's four texts and derives Version with strtof, which reads only the leading
 * number: "1.2.0" gives 1.2, "abc" gives 0.
 */
#include "services/UpdateInfo.h"

#include <cstdlib>

UpdateInfo::UpdateInfo(std::string deviceType, std::string buildNumber, std::string storeLink, std::string storeUrl)
    : DeviceType(std::move(deviceType)),
      BuildNumber(std::move(buildNumber)),
      StoreLink(std::move(storeLink)),
      StoreURL(std::move(storeUrl)) {
    char* end = nullptr;
    const float v = std::strtof(BuildNumber.c_str(), &end);
    Version = end != BuildNumber.c_str() ? v : 0;
}
