#pragma once
// The update check: once per process, on its first frame, reads the
// operators' "UPDATEINFO" entries and, for every entry of this device type
// that offers a newer version than the app's, shows the update popup (with a
// store link its OK opens the store). Versions are compared part by part
// ("1.10" is newer than "1.9"); a version text that is not dotted decimal
// numbers is a configuration error: logged, never offered. When the entries
// cannot be read, a popup says so and its OK reloads the "Loading" scene.
//
// A scene singleton: the first instance survives scene changes; a later copy
// removes only itself. Main thread only; the data store answers in later frames.
#include "core/SceneSingleton.h"
#include "platform/UpdateOffer.h"
#include "services/UpdateInfo.h"

#include <optional>
#include <string>
#include <vector>

class DataStoreObject;

class VersionCheckCore : public SceneSingleton<VersionCheckCore, SingletonRule::KeepFirstComponent> {
public:
    static constexpr const char* CLASS_NAME = UpdateOffer::CLASS_NAME;
    static constexpr const char* DEVICETYPE = UpdateOffer::DEVICETYPE;
    static constexpr const char* BUILDNUMBER = UpdateOffer::BUILDNUMBER;
    static constexpr const char* STORELINK = UpdateOffer::STORELINK;
    static constexpr const char* STOREURL = UpdateOffer::STOREURL;
    static constexpr const char* DEVICE_TYPE = "Android";
    static constexpr const char* FetchErrorMessage = "データの読み込みに失敗しました";

    std::vector<UpdateInfo> m_UpdateInfos;
    bool m_MustUpdate = false;
    bool m_IsCheck = false;

    void Start() override;

    void FetchUpdateInfo();
    void CheckData();
    // _latestversion is the offered version text.
    void CheckVersion(const std::string& _latestversion, const std::string& _link);
    void OpenStore(const std::string& _storeLink);

    // The answers of the "UPDATEINFO" query.
    void OnFetched(const std::vector<DataStoreObject>& objects);
    void OnFetchError(const std::string& report);

    // {major, minor, patch} of "1", "1.3" or "1.2.0" (missing parts 0); nullopt for anything else.
    static std::optional<std::vector<int>> ParseVersion(const std::string& text) {
        return UpdateOffer::ParseVersion(text);
    }
    // Whether latest is a newer version than current; false when either cannot be read.
    static bool IsNewer(const std::string& latest, const std::string& current);
};
