#include "economy/CommonCore.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "economy/ClothShopCore.h"
#include "core/NumberFormat.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "platform/ScreenCapture.h"
#include "platform/Share.h"
#include "presentation/TranslateCore.h"
#include "presentation/TutorialController.h"
#include "services/PlayerDataBackup.h"
#include "services/WalletCore.h"

#include <filesystem>
#include <system_error>

namespace {

std::string DataFolder() {
    if (IAppInfo* app = Platform::Services().app) return app->DataPath();
    return ".";
}

std::string ScreenShotPath() { return DataFolder() + "/" + CommonCore::ScreenShotFileName; }

TranslateType Language() {
    if (TranslateCore* core = TranslateCore::Instance()) return core->setType;
    return TranslateCore::ConfiguredLanguage();
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}

}  // namespace

void CommonCore::OnSingletonAwake() {
    CurrencyHeader::SetSource([]() -> CurrencyHeader* { return Instance(); });
    RegisterMethod("DelayBackup", [this] { DelayBackup(); });
}

void CommonCore::Start() {
    SVC::PlayerData().LoadPlayerData();
    Ref<CommonCore> self = MakeRef(this);
    sceneLoadedId_ = SceneManager::AddSceneLoaded([self](const std::string& scene) {
        if (CommonCore* core = self.Get()) core->Reflash(scene);
    });
    ReflashHeader();
    PlayTutorialIfPresent();
    Invoke("DelayBackup", 1.0);
}

void CommonCore::OnDestroy() {
    if (sceneLoadedId_ != 0) SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void CommonCore::Reflash(const std::string& sceneName) {
    (void)sceneName;
    Log::Info("パラメータを読み込みます");
    ReflashHeader();
}

void CommonCore::ReflashHeader() {
    PlayerDataService& data = SVC::PlayerData();
    const PlayerDataEntity& main = data.Main;

    if (SVC::MasterData().IsInitedMasterData()) {
        const int rank = data.GetPlayerRank(main.Exp);
        const int threshold = data.NextNeedRankUpPoint(rank);
        SetText(_rank, std::to_string(rank));
        if (Image* gauge = _rankGauge.Get())
            gauge->fillAmount =
                threshold > 0 ? Mathf::Clamp01(static_cast<float>(main.Exp) / static_cast<float>(threshold)) : 0;
        SetText(_life, std::to_string(main.Exp) + "/" + std::to_string(threshold));
    } else if (!waitingForTables_) {
        // The rank rows are not here yet: the rank part follows when they arrive.
        waitingForTables_ = true;
        StartCoroutine(RefreshWhenTablesArrive());
    }

    SetText(_paper, NumberFormat::N0(main.Coin));
    SetText(_diamond, NumberFormat::N0(static_cast<int64_t>(LocalDiamond()) + PaidDiamond()));

    if (Animator* box = _bokinbako.Get()) {
        const DateTime now = Platform::Services().clock ? Platform::Clock().Now() : DateTime{};
        box->SetBool("IsPlay", IsBokinbakoReady(main, now, TutorialStepCount()));
    }
}

void CommonCore::PlayTutorialIfPresent() {
    if (TutorialController* tutorial = TutorialController::Instance()) tutorial->PlayTutorial();
}

int CommonCore::TutorialStepCount() const {
    if (TutorialController* tutorial = TutorialController::Instance()) return tutorial->GetTutorialElements();
    return 0;
}

Routine CommonCore::RefreshWhenTablesArrive() {
    while (!SVC::MasterData().IsInitedMasterData()) co_await NextFrame();
    waitingForTables_ = false;
    ReflashHeader();
}

bool CommonCore::IsBokinbakoReady(const PlayerDataEntity& main, DateTime now, int tutorialSteps) {
    DateTime due = now.AddSeconds(-BokinbakoFillMinutes * 60);
    if (!main.BokinbakoTime.empty()) {
        DateTime emptied;
        if (Utils::Time::TryParseStoredText(main.BokinbakoTime, emptied))
            due = emptied.AddSeconds(BokinbakoFillMinutes * 60);
        else
            Log::Error("[ReflashHeader] Error: unreadable donation-box time \"" + main.BokinbakoTime + "\"");
    }
    return now >= due && main.TutorialFlag >= tutorialSteps;
}

int CommonCore::PaidDiamond() const {
    if (WalletCore* wallet = WalletCore::Instance()) return wallet->DiamondCount;
    return 0;
}

int CommonCore::LocalDiamond() const { return SVC::PlayerData().Main.Diamond; }

int CommonCore::TotalDiamond() const { return LocalDiamond() + PaidDiamond(); }

bool CommonCore::CanPayDiamond(int _count) const {
    return static_cast<int64_t>(LocalDiamond()) + PaidDiamond() >= _count;
}

void CommonCore::PayDiamond(int _count) {
    if (_count < 0) {
        Log::Error("[PayDiamond] Error: cannot pay a negative number of diamonds: " + std::to_string(_count));
        ReflashHeader();
        return;
    }
    if (PaidDiamond() >= 1) {
        if (PaidDiamond() >= _count) {
            PayDiamond_Paid(_count);
            ReflashHeader();
            return;
        }
        _count -= PaidDiamond();
        PayDiamond_Paid(PaidDiamond());
    }
    if (_count >= 1) PayDiamond_Local(_count);
    ReflashHeader();
}

void CommonCore::PayDiamond_Paid(int _count) {
    WalletCore* wallet = WalletCore::Instance();
    if (!wallet) return;
    wallet->DiamondCount -= _count;
    wallet->SubtractUserVirtualCurrency(_count);
}

void CommonCore::PayDiamond_Local(int _count) {
    PlayerDataService& data = SVC::PlayerData();
    data.Main.Diamond -= _count;
    data.SavePlayerData();
    Log::Info("無償ダイヤ" + std::to_string(_count) + "個を消費しました");
}

void CommonCore::OpenClothShop() {
    if (ClothShopCore* shop = ClothShopCore::Instance())
        shop->OpenClothShop();
    else
        Log::Warning("[OpenClothShop] there is no cloth shop");
}

void CommonCore::SNSShare() {
    if (m_ScreenShotRoutine) return;
    m_ScreenShotRoutine = StartCoroutine(ScreenShot());
}

Routine CommonCore::ScreenShot() {
    const std::string savePath = ScreenShotPath();
    co_await NextFrame();

    // An earlier picture must not be shared in place of this one.
    std::error_code ec;
    std::filesystem::remove(savePath, ec);
    if (IScreenCapture* capture = Platform::Services().capture) {
        if (!capture->CaptureToFile(savePath)) Log::Error("[ScreenShot] Error: the screenshot could not be saved");
    } else {
        Log::Error("[ScreenShot] Error: no screen capture is installed");
    }
    const std::string imagePath = savePath;
    co_await WaitForSeconds(0.1);

    double latency = 0;
    const double latencyLimit = 2;
    for (;;) {
        if (std::filesystem::exists(imagePath, ec)) {
            co_await WaitForSeconds(0.1);
            break;
        }
        latency += Platform::Services().clock ? Platform::Clock().DeltaTime() : 1.0 / 60;
        co_await NextFrame();
        if (latency >= latencyLimit) {
            co_await WaitForSeconds(0.1);
            break;
        }
    }
    SNSButton();
    m_ScreenShotRoutine = {};
}

void CommonCore::SNSButton() {
    const std::string text = "#" + SVC::PlayerData().GetTranslateStr(Language(), TranslationIds::ShareHashtag);
    IShare* share = Platform::Services().share;
    if (!share) {
        Log::Error("[SNSButton] Error: no share service is installed");
        return;
    }
    share->Share(text, "", ScreenShotPath());
}

void CommonCore::DelayBackup() {
    if (PlayerDataBackup* backup = PlayerDataBackup::main.Get())
        backup->SendBackUpData();
    else
        Log::Warning("[DelayBackup] there is no PlayerDataBackup; the backup is skipped");
}
