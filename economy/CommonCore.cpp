/*
 * Keeps the currency header in step with the player's record and the wallet, and carries out
 * diamond payments for other screens. ReflashHeader redraws everything and is called after scene
 * loads, balance answers, payments and the late arrival of the master tables. PayDiamond splits a
 * price into a paid and a free part; with a paid part it waits for the backend, and charges the
 * free part and grants the goods only once that is accepted. The rest shares a screenshot and
 * sends a backup shortly after start.
 */
#include "economy/CommonCore.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "core/Saturating.h"
#include "core/TavloExtensions.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "economy/ClothShopCore.h"
#include "core/NumberFormat.h"
#include "platform/AppInfo.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/SaveStore.h"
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
    // Passes a function and not a pointer, so each lookup asks for the current instance.
    CurrencyHeader::SetSource([]() -> CurrencyHeader* { return Instance(); });
    // The name must match the string given to Invoke in Start and in DelayBackup itself.
    RegisterMethod("DelayBackup", [this] { DelayBackup(); });
}

void CommonCore::Start() {
    SVC::PlayerData().LoadPlayerData();
    Ref<CommonCore> self = MakeRef(this);
    // The listener holds a Ref, so a call after the header has been destroyed finds nothing and
    // returns.
    sceneLoadedId_ = SceneManager::AddSceneLoaded([self](const std::string& scene) {
        if (CommonCore* core = self.Get()) core->Reflash(scene);
    });
    // Every balance answer of the backend shows at once, on whatever screen.
    if (WalletCore* wallet = WalletCore::Instance())
        wallet->AddBalanceListener([self] {
            if (CommonCore* core = self.Get()) core->ReflashHeader();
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
        // The rank comes from the total Exp, and the gauge sets that same total against the next
        // threshold: 150 of 200 fills 0.75. A threshold of 0 or less gives an empty gauge and
        // avoids the division.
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
    // Cleared before the refresh, so that the flag is true only while a coroutine is really
    // waiting.
    waitingForTables_ = false;
    ReflashHeader();
}

bool CommonCore::IsBokinbakoReady(const PlayerDataEntity& main, DateTime now, int tutorialSteps) {
    // With no stored time, or an unreadable one, the due moment stays one filling in the past, so
    // the box counts as full. A time further ahead than the tolerance is replaced by now, which
    // puts the due moment a whole filling ahead and keeps the box from being ready.
    DateTime due = now.AddSeconds(-BokinbakoFillMinutes * 60);
    if (!main.BokinbakoTime.empty()) {
        DateTime emptied;
        if (Utils::Time::TryParseStoredText(main.BokinbakoTime, emptied))
            due = (emptied > now.AddSeconds(Utils::Time::FutureToleranceSeconds) ? now : emptied)
                      .AddSeconds(BokinbakoFillMinutes * 60);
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

int CommonCore::TotalDiamond() const {
    // Before this launch's first answer the last balance the backend gave stands in, never 0.
    WalletCore* wallet = WalletCore::Instance();
    // Differs from PaidDiamond, which reads DiamondCount even before an answer has come. Use this
    // for showing a total; whether a price can be paid is decided by CanPayDiamond.
    const int paid = wallet ? (wallet->HasAnswer() ? wallet->DiamondCount : wallet->LastKnownBalance()) : 0;
    return AddSaturated(LocalDiamond(), paid);
}

bool CommonCore::CanPayDiamond(int _count) const {
    return static_cast<int64_t>(LocalDiamond()) + PaidDiamond() >= _count;
}

bool CommonCore::IsPaying() const {
    WalletCore* wallet = WalletCore::Instance();
    return wallet && wallet->IsSpending();
}

std::string CommonCore::PurchaseFailedMessage(bool refused) {
    const bool ja = Language() == TranslateType::Japanese;
    if (refused)
        return ja ? "購入できませんでした。ダイヤが足りません。ダイヤは使われていません。"
                  : "The purchase did not go through: not enough diamonds. No diamonds were used.";
    return ja ? "購入できませんでした。通信できないか、保存できません。ダイヤは使われていません。"
              : "The purchase did not go through: no connection, or progress cannot be saved. No diamonds were used.";
}

// True means the payment was made or sent, not that the goods were granted: an accepted answer may
// still be outstanding. Callers must therefore put everything the purchase gives into grant.
bool CommonCore::PayDiamond(int _count, std::function<void()> grant, std::function<void()> failed) {
    // Captures the header itself, so it may run only while the header exists; the wallet callback
    // checks self before calling it.
    auto fail = [this, failed](bool refused) {
        const std::string message = PurchaseFailedMessage(refused);
        TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [message](PopupMessage& p) { p.Init(message); });
        ReflashHeader();
        if (failed) failed();
    };
    // A negative count or a payment already running returns false without a popup and without
    // calling failed; too few diamonds does both.
    if (_count < 0) {
        Log::Error("[PayDiamond] Error: cannot pay a negative number of diamonds: " + std::to_string(_count));
        ReflashHeader();
        return false;
    }
    if (IsPaying()) {
        Log::Warning("[PayDiamond] a payment is already waiting for the backend");
        return false;
    }
    if (!CanPayDiamond(_count)) {
        fail(true);
        return false;
    }
    // Paid diamonds first; the free remainder is charged only together with an accepted paid part.
    const int paid = std::min(PaidDiamond(), _count);
    const int local = _count - paid;
    WalletCore* wallet = WalletCore::Instance();
    // With no paid part there is nothing to ask the backend, so the goods are granted before this
    // call returns. The inner block ends the batch before the header is redrawn.
    if (paid <= 0 || !wallet) {
        {
            SaveBatch batch(Platform::Save());
            if (local >= 1) PayDiamond_Local(local);
            if (grant) grant();
        }
        ReflashHeader();
        return true;
    }
    Ref<CommonCore> self = MakeRef(this);
    Log::Info("有償ダイヤ" + std::to_string(paid) + "個の支払いを送ります");
    wallet->SpendPaidDiamonds(paid, [self, local, grant, fail](WalletCore::Spend outcome, const std::string& id) {
        WalletCore* w = WalletCore::Instance();
        // The free part hasn't been touched yet, so a refused or failed spend has nothing to give
        // back. If the header is gone, neither the popup nor the failed callback runs.
        if (outcome != WalletCore::Spend::Accepted) {
            if (self.Get()) fail(outcome == WalletCore::Spend::Refused);
            return;
        }
        {
            // The goods, the free part and the spend's settlement are stored together.
            SaveBatch batch(Platform::Save());
            if (w) w->SettleSpend(id);
            if (local >= 1) {
                PlayerDataService& data = SVC::PlayerData();
                // Free diamonds may have changed during the wait. If 70 are due but only 40 are
                // left, 40 are taken, so the balance doesn't go below zero here.
                const int take = std::min(local, std::max(0, data.Main.Diamond));
                data.Main.Diamond -= take;
                data.SavePlayerData();
                Log::Info("無償ダイヤ" + std::to_string(take) + "個を消費しました");
            }
            // Runs even if the header has been destroyed, because the paid part has been accepted
            // by now.
            if (grant) grant();
        }
        if (CommonCore* core = self.Get()) core->ReflashHeader();
    });
    return true;
}

void CommonCore::PayDiamond_Local(int _count) {
    PlayerDataService& data = SVC::PlayerData();
    // Makes no check of its own; PayDiamond has already made sure through CanPayDiamond that the
    // balance covers the amount.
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
    // One picture at a time: a second run would delete and rewrite the same file while the first
    // is waiting for it.
    if (m_ScreenShotRoutine) return;
    m_ScreenShotRoutine = StartCoroutine(ScreenShot());
}

Routine CommonCore::ScreenShot() {
    const std::string savePath = ScreenShotPath();
    co_await NextFrame();

    // An earlier picture must not be shared in place of this one.
    std::error_code ec;
    // The error_code form doesn't throw when the file can't be removed, and a file that isn't
    // there is no error.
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
    // Waits for the file to appear, for about two seconds of frame time. Without a clock each
    // frame counts as 1/60 second, so the limit is still reached. Sharing goes ahead after the
    // limit too, even if no picture turned up.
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
    // Lets SNSShare start again; without this reset the share button would work only once.
    m_ScreenShotRoutine = {};
}

void CommonCore::SNSButton() {
    // The hashtag follows the language that is set at the time of sharing.
    const std::string text = "#" + SVC::PlayerData().GetTranslateStr(Language(), TranslationIds::ShareHashtag);
    IShare* share = Platform::Services().share;
    if (!share) {
        Log::Error("[SNSButton] Error: no share service is installed");
        return;
    }
    share->Share(text, "", ScreenShotPath());
}

void CommonCore::DelayBackup() {
    // The backup waits for the backend's first balance, a while; after that it
    // sends the last balance the backend gave, and says so in the log.
    WalletCore* wallet = WalletCore::Instance();
    if (wallet && !wallet->HasAnswer()) {
        // Calls itself again once a second. Start schedules the first call after one second, so
        // the wait ends roughly kBackupWaitSeconds seconds after Start. Without a wallet there is
        // no answer to wait for and the backup goes out at the first call.
        if (++backupWaits_ < kBackupWaitSeconds) {
            Invoke("DelayBackup", 1.0);
            return;
        }
        Log::Warning("[DelayBackup] no balance answer yet; the backup carries the last known paid balance " +
                     std::to_string(wallet->LastKnownBalance()));
    }
    if (PlayerDataBackup* backup = PlayerDataBackup::main.Get())
        backup->SendBackUpData();
    else
        Log::Warning("[DelayBackup] there is no PlayerDataBackup; the backup is skipped");
}
