#pragma once
// One entry of the operators' "UPDATEINFO" class: the latest version offered
// to one device type and where its store is.
#include <string>

class UpdateInfo {
public:
    UpdateInfo(std::string deviceType, std::string buildNumber, std::string storeLink, std::string storeUrl);

    std::string DeviceType;
    std::string BuildNumber;  // the version text as the operators wrote it ("1.3", "1.2.0")
    float Version = 0;        // the build number as a decimal number (0 when it is not one)
    std::string StoreLink;    // "" when there is no store to send the player to
    std::string StoreURL;
};
