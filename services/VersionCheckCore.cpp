/*
 * Fetches the operators' entries, keeps them in m_UpdateInfos and checks those for this device
 * type against the app's version. Control runs from Start through FetchUpdateInfo to OnFetched,
 * CheckData, CheckVersion and, for a newer version, OpenStore, which sets m_MustUpdate and opens a
 * popup. The query's callbacks hold a Ref and do nothing once the component is gone. A failed
 * fetch ends in a popup of its own and does not set m_IsCheck.
 */
#include "services/VersionCheckCore.h"

#include "core/GameManager.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "platform/AppInfo.h"
#include "platform/DataStore.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "platform/UrlOpener.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/SceneService.h"
#include "core/Scenes.h"
#include "presentation/UiKit.h"

void VersionCheckCore::Start() { FetchUpdateInfo(); }

void VersionCheckCore::FetchUpdateInfo() {
    IDataStore* store = Platform::Services().dataStore;
    if (!store) {
        Log::Warning("[FetchUpdateInfo] no data store is installed; the update check is skipped");
        return;
    }
    Ref<VersionCheckCore> self = MakeRef(this);
    store->FindAll(
        CLASS_NAME,
        [self](const IDataStore::Objects& objects) {
            if (VersionCheckCore* core = self.Get()) core->OnFetched(objects);
        },
        [self](const DataStoreError& error) {
            if (VersionCheckCore* core = self.Get()) core->OnFetchError(error.Report());
        });
}

void VersionCheckCore::OnFetchError(const std::string& report) {
    Log::Error("[FetchUpdateInfo] Error: " + report);
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [](PopupMessage& popup) {
        // The OK action captures nothing, so it does not depend on this component still being
        // there.
        popup.Init(FetchErrorMessage, [] { SVC::Scene().LoadSceneByIndex(SceneBuildIndex(Scenes::Loading)); });
    });
}

void VersionCheckCore::OnFetched(const std::vector<DataStoreObject>& objects) {
    Log::Info("取得成功");
    for (const DataStoreObject& object : objects)
        m_UpdateInfos.emplace_back(object.GetString(DEVICETYPE), object.GetString(BUILDNUMBER),
                                   object.GetString(STORELINK), object.GetString(STOREURL));
    CheckData();
}

// When several matching entries are newer, each opens its own popup and the last of them decides
// m_MustUpdate.
void VersionCheckCore::CheckData() {
    for (const UpdateInfo& info : m_UpdateInfos)
        if (info.DeviceType == DEVICE_TYPE) CheckVersion(info.BuildNumber, info.StoreLink);
}

// Compares the parsed parts from left to right: "1.10" as {1, 10, 0} beats "1.9" as {1, 9, 0},
// while "1.2" and "1.2.0" are equal, so neither is newer.
bool VersionCheckCore::IsNewer(const std::string& latest, const std::string& current) {
    const auto offered = ParseVersion(latest);
    const auto app = ParseVersion(current);
    return offered && app && *offered > *app;
}

void VersionCheckCore::CheckVersion(const std::string& _latestversion, const std::string& _link) {
    Log::Info("CHECK VERSION");
    const std::string current = Platform::Services().app ? Platform::App().Version() : "";
    // Both texts are parsed before m_IsCheck is set, so the flag means that a comparison really
    // took place. IsNewer alone would answer false for an unreadable text and hide the
    // configuration error.
    if (!ParseVersion(_latestversion)) {
        Log::Error("[CheckVersion] Error: the offered build number \"" + _latestversion + "\" is not a version");
        return;
    }
    if (!ParseVersion(current)) {
        Log::Error("[CheckVersion] Error: the app version \"" + current + "\" is not a version");
        return;
    }
    m_IsCheck = true;
    if (IsNewer(_latestversion, current)) OpenStore(_link);
}

void VersionCheckCore::OpenStore(const std::string& _storeLink) {
    const std::string message = UiKit::Tr(TranslationIds::UpdateAvailable);
    if (!_storeLink.empty()) {
        Log::Info("OpenStore");
        m_MustUpdate = true;
        TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [message, _storeLink](PopupMessage& popup) {
            // The link is captured as a copy, because OK is pressed after this call and its
            // reference parameter are gone.
            popup.Init(message, [_storeLink] {
                Log::Info("ストアを開きます");
                if (IUrlOpener* url = Platform::Services().url)
                    url->Open(_storeLink);
                else
                    Log::Error("[OpenStore] Error: no link opener is installed");
            });
        });
        return;
    }
    Log::Info("NotOpenStore");
    m_MustUpdate = false;
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [message](PopupMessage& popup) { popup.Init(message); });
}
