#pragma once
// The currency header above every screen (rank, experience gauge, cloth,
// diamonds, the donation-box icon) and the one place where diamonds are spent.
//
// Diamonds live in two stores: free ones in the player record (Main.Diamond)
// and paid ones on the game backend, cached by WalletCore. Spending takes the
// paid ones first. Every screen that changes experience, cloth or diamonds
// calls ReflashHeader() afterwards; the header also refreshes after every
// scene load. It is not refreshed every frame.
//
// A scene singleton: the first instance survives every scene change; a copy
// in a later scene destroys its whole object. Main thread only.
#include "core/PlayerDataEntity.h"
#include "core/SceneSingleton.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CurrencyHeader.h"

#include <functional>
#include <string>

class CommonCore : public SceneSingleton<CommonCore>, public CurrencyHeader {
public:
    // The picture the share sends, in the persistent data folder.
    static constexpr const char* ScreenShotFileName = "ScreenShotSNSResult.png";
    // The donation box fills this long after it was last emptied.
    static constexpr double BokinbakoFillMinutes = 100;

    // Set by the layout.
    Ref<Text> _rank;           // rank number
    Ref<Text> _life;           // experience total "/" rank-up threshold
    Ref<Text> _paper;          // cloth
    Ref<Text> _diamond;        // free + paid diamonds
    Ref<Image> _rankGauge;     // experience total / threshold
    Ref<Animator> _bokinbako;  // donation-box icon, bool "IsPlay"
    // The screenshot-and-share routine while it runs.
    RoutineHandle m_ScreenShotRoutine;

    // Rewrites every header element from the records.
    void ReflashHeader() override;
    // The scene-loaded handler: logs and refreshes.
    void Reflash(const std::string& sceneName);

    int PaidDiamond() const;
    int LocalDiamond() const;
    int TotalDiamond() const override;
    bool CanPayDiamond(int _count) const;
    // Spends _count diamonds, paid ones first, and runs grant once they are
    // paid: at once when only free diamonds are spent, else after the backend
    // accepted the paid part. grant runs inside one save batch with the free
    // part's charge and the spend's settlement, so the goods and the payment
    // are stored together. On a refusal or failure nothing is charged, the
    // player is told in their language, and failed runs instead. Answers
    // whether the payment was started (false: refused at once, or a payment is
    // already waiting; failed runs only in the first case).
    bool PayDiamond(int _count, std::function<void()> grant, std::function<void()> failed = nullptr);
    // A paid-diamond payment waits for the backend: buying controls are busy.
    bool IsPaying() const;
    // The message of a purchase that did not go through (refused: not enough diamonds).
    static std::string PurchaseFailedMessage(bool refused);
    // Lowers the free balance and saves the records.
    void PayDiamond_Local(int _count);

    // The "+" of the cloth counter: opens the cloth shop.
    void OpenClothShop();

    // Takes a screenshot and shares it, unless a share is under way.
    void SNSShare();
    Routine ScreenShot();
    // Shares the saved screenshot with the hashtag text.
    void SNSButton();

    // Sends the launch's cloud backup, a second after the header first shows.
    void DelayBackup();

    // Whether the donation-box icon animates: the box has filled (100 minutes
    // since BokinbakoTime, or never emptied) and the tutorial is over. An
    // unreadable time counts as never emptied.
    static bool IsBokinbakoReady(const PlayerDataEntity& main, DateTime now, int tutorialSteps);

    void Start() override;
    void OnDestroy() override;

protected:
    void OnSingletonAwake() override;

private:
    // Hooks into the first-run tutorial: starts it for a new player; without
    // a tutorial there is nothing to start, and every player counts as past it.
    void PlayTutorialIfPresent();
    int TutorialStepCount() const;

    // Refreshes once the master tables have arrived (ranks need them).
    Routine RefreshWhenTablesArrive();

    // Seconds the launch's backup waits for the backend's first balance.
    static constexpr int kBackupWaitSeconds = 30;
    int backupWaits_ = 0;
    int sceneLoadedId_ = 0;
    bool waitingForTables_ = false;
};
