#include "tests/services/trial/PurchaseTrial.h"

#include "engine/World.h"
#include "platform/GameObject.h"
#include "platform/SaveStore.h"
#include "services/ServicesLayout.h"
#include "services/WalletCore.h"

#include <cstdio>

namespace trial {

using standins::LocalGameBackend;

const std::vector<ModeCase>& PurchaseTrialModes() {
    static const std::vector<ModeCase> modes = {
        {"every other request fails", Mode::FailEveryOther},
        {"1 s latency, every purchase tapped three times", Mode::SlowWithRepeatedTaps},
        {"every other answer lost after the backend acted", Mode::AnswersLost},
        {"killed at random moments mid-purchase", Mode::Killed},
    };
    return modes;
}

// snprintf cuts an overlong line short instead of writing past the buffer.
std::string FormatFigures(const char* name, const Figures& f) {
    char line[400];
    std::snprintf(line, sizeof line,
                  "%-50s tried %d accepted %d refused %d failed %d lost %lld doubled %lld free goods %lld kills %d",
                  name, f.tried, f.accepted, f.refused, f.failed, f.lost, f.doubled, f.freeGoods, f.kills);
    return line;
}

// Services are installed and the pump is hooked up before the first launch, because the login
// inside Launch already needs both.
PurchaseTrial::PurchaseTrial(Mode mode) : mode_(mode), engine_(tp_.clock, tp_.mainThread) {
    LocalGameBackend::Options o;
    o.latencyMs = mode == Mode::SlowWithRepeatedTaps ? 1000 : 40;
    o.failEvery = mode == Mode::FailEveryOther ? 2 : 0;
    o.loseAnswerEvery = mode == Mode::AnswersLost ? 2 : 0;
    backend_ = std::make_unique<LocalGameBackend>(dir_.File("backend.db"), o);
    tp_.services.backend = backend_.get();
    Platform::Install(tp_.services);
    engine_.onServices = [this] { backend_->Pump(); };
    Launch();
}

Figures PurchaseTrial::Run(int purchases) {
    Figures f;
    // Relies on the constructor's launch having logged in; without a player row there is nothing
    // to dereference.
    const std::string player = *backend_->Database()->FindPlayer(tp_.save.Text("ORIGINAL_UUID"));
    while (f.tried < purchases) {
        // Ten purchases at about 20 each cost far more than the 60 granted, so the trial also
        // meets refusals.
        if (f.tried % 10 == 0) {
            // A store purchase of paid diamonds (never fails, has no game-side id).
            granted_ += 60;
            backend_->Database()->Modify(player, "DI", 60, "AddUserVirtualCurrency");
        }
        WalletCore* wallet = WalletCore::Instance();
        const int price = tp_.random.Range(1, 40);
        ++f.tried;
        const int taps = mode_ == Mode::SlowWithRepeatedTaps ? 3 : 1;
        for (int t = 0; t < taps; ++t) {
            // Holds f by reference, so it may run only while Run is active. An id accepted a
            // second time fails to insert and counts as doubled.
            wallet->SpendPaidDiamonds(price, [this, price, &f](WalletCore::Spend s, const std::string& id) {
                if (s == WalletCore::Spend::Refused) ++f.refused;
                if (s == WalletCore::Spend::Failed) ++f.failed;
                if (s != WalletCore::Spend::Accepted) return;
                ++f.accepted;
                if (!ids_.insert(id).second) ++f.doubled;
                // The batch puts the settling and the goods into one save, so a kill cannot keep
                // one without the other.
                SaveBatch batch(Platform::Save());
                if (WalletCore* w = WalletCore::Instance()) w->SettleSpend(id);
                tp_.save.SetInt("GOODS_VALUE", tp_.save.Int("GOODS_VALUE") + price);
            });
        }
        if (mode_ == Mode::Killed && tp_.random.Range(0, 3) == 0) {
            // Killed at a random moment of the purchase, and started again.
            engine_.RunFrames(tp_.random.Range(0, 6));
            ++f.kills;
            Launch();
            continue;
        }
        // The limit keeps a spend that does not finish from hanging the trial.
        for (int i = 0; i < 400 && WalletCore::Instance()->IsSpending(); ++i) engine_.RunFrames(1);
    }
    // The backend heals; the next launch settles whatever is still pending.
    backend_->SetFailEvery(0);
    backend_->SetLoseAnswerEvery(0);
    backend_->SetLatencyMs(40);
    Launch();
    for (int i = 0; i < 600 && (tp_.save.HasKey(WalletCore::kPendingKey) || backend_->Pending() > 0); ++i)
        engine_.RunFrames(1);
    pendingLeft_ = tp_.save.HasKey(WalletCore::kPendingKey);

    // The backend's word against the goods: every diamond that left the
    // balance is in a good, and every good was paid for.
    const long long balance = *backend_->Database()->Balance(player, "DI");
    // With 6000 granted and 500 left, 5500 were charged. Goods worth 5470 mean 30 lost; goods
    // worth 5520 mean 20 given away.
    const long long netCharged = granted_ - balance;
    const long long goods = tp_.save.Int("GOODS_VALUE");
    f.lost = netCharged > goods ? netCharged - goods : 0;
    f.freeGoods = goods > netCharged ? goods - netCharged : 0;
    sumMatches_ = backend_->Database()->SumOfChanges(player, "DI") == balance;
    return f;
}

void PurchaseTrial::Launch() {
    engine::World::Reset();
    ServicesLayout();
    // The slow mode needs more time, since login and inventory each wait a second.
    engine_.RunFor(0.6 + (mode_ == Mode::SlowWithRepeatedTaps ? 2.5 : 0));
}

}  // namespace trial
