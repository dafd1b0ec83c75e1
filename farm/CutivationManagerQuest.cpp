// The farm controller's request half: the offered requests and their cards,
// choosing a request, the harvest reward, the reset and the reroll.
#include "collection/ItemEffect.h"

#include "core/Saturating.h"
#include "core/FarmRequestTiers.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/RecordCodec.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "economy/CommonCore.h"
#include "farm/CutivationManager.h"
#include "farm/FarmObject.h"
#include "farm/QuestCanvas.h"
#include "farm/QuestContent.h"
#include "platform/SaveStore.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "services/AdCore.h"

#include <algorithm>

namespace {
const std::vector<FarmEntity>* FarmList() {
    const GameMaster* master = SVC::MasterData().MasterData.get();
    return master ? &master->FarmList : nullptr;
}
}  // namespace

// Picks one request number for the board from the player's rank. Draws are replaced, not added up:
// below the second tier's rank a is the answer, below the third tier's rank b is, and from there
// on the last draw is.
int CutivationManager::GetQuest() {
    PlayerDataService& data = SVC::PlayerData();
    const int rank = data.GetPlayerRank(data.Main.Exp);
    IRandom& random = Platform::Random();
    // Three draws at most, one per tier reached, as the board has always drawn.
    const int a = random.Range(0, FarmRequestTiers::FirstTierRequests);
    if (rank < FarmRequestTiers::SecondTierRank) return a;
    const int b = random.Range(0, FarmRequestTiers::SecondTierRequests);
    if (rank < FarmRequestTiers::ThirdTierRank) return b;
    const std::vector<FarmEntity>* list = FarmList();
    // While the master list is not loaded, MinRequests stands in for its size. The max below keeps
    // the top tier's range from being narrower than the second tier's.
    const int all = list ? static_cast<int>(list->size()) : FarmRequestTiers::MinRequests;
    return random.Range(0, std::max(all, FarmRequestTiers::SecondTierRequests));
}

// Keeps the number of offered requests and draws a new one for each: "4^0^2" has three entries, so
// three draws follow. The draws are independent, so one request may be offered twice. The cards
// keep their old content until SetTargetQuest runs.
void CutivationManager::RerollQuestList() {
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    std::vector<std::string> drawn;
    for (size_t i = 0, n = RecordCodec::Split(farm.QuestList, '^').size(); i < n; ++i)
        drawn.push_back(std::to_string(GetQuest()));
    farm.QuestList = RecordCodec::Join(drawn, '^');
    SVC::PlayerData().SavePlayerData();
}

void CutivationManager::MendQuestList() {
    const std::vector<FarmEntity>* list = FarmList();
    // Without the master list no entry can be checked, so the stored offers stay as they are.
    if (!list) return;
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    const std::vector<std::string> entries = RecordCodec::Split(farm.QuestList, '^');
    // Having more entries than cards is accepted; having fewer would leave a card without a
    // request.
    bool usable = entries.size() >= _targetQuest.size();
    for (const std::string& e : entries) {
        // An entry must be a number from 0 to the list size less one. With 10 requests, "9"
        // passes, while "10", "-1" and "x" fail. One bad entry condemns the whole list, so the
        // good offers beside it are redrawn too.
        int quest = 0;
        if (!RecordCodec::TryParseInt(e, quest) || quest < 0 || static_cast<size_t>(quest) >= list->size())
            usable = false;
    }
    if (usable) return;
    Log::Warning("[SetTargetQuest] 提示中の依頼を読み込めないため引き直します: " + farm.QuestList);
    std::vector<std::string> drawn;
    // The new list is as long as the longer of the two: two stored entries and three cards give
    // three draws, five entries and three cards give five.
    for (size_t i = 0, n = std::max(entries.size(), _targetQuest.size()); i < n; ++i)
        drawn.push_back(std::to_string(GetQuest()));
    farm.QuestList = RecordCodec::Join(drawn, '^');
    SVC::PlayerData().SavePlayerData();
}

void CutivationManager::SetTargetQuest() {
    const FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    Log::Info(farm.QuestList);
    const std::vector<FarmEntity>* list = FarmList();
    if (!list) {
        Log::Error("[SetTargetQuest] Error: the farm list is not loaded");
        return;
    }
    const std::vector<std::string> entries = RecordCodec::Split(farm.QuestList, '^');
    // Stops at the shorter of cards and entries. Text that is not a number becomes index -1, and a
    // card whose request is not found keeps what it showed before.
    for (size_t i = 0; i < _targetQuest.size() && i < entries.size(); ++i) {
        const FarmEntity* request = TavloExtensions::GetIfEnable(*list, RecordCodec::ParseInt(entries[i], -1));
        QuestContent* card = _targetQuest[i].Get();
        if (request && card) card->SetQuest(*request);
    }
}

// Takes over the request of a chosen card. QuestType holds the zero-based number, so Id 4 is
// stored as "3", the same counting as in QuestList. Nothing is saved here; the choice is only in
// memory until something else saves the record.
void CutivationManager::SetQuestType(const FarmEntity& _entity) {
    targetQuestCount = _entity.TargetCount;
    SVC::PlayerData().FarmSetting.QuestType = std::to_string(_entity.Id - 1);
    targetFarmType = _entity.Type;
    SetQuest();
    // Tutorial step 5 ("choose a request") is done.
    if (SVC::PlayerData().Main.TutorialFlag == 5) AdvanceTutorial();
}

void CutivationManager::SetQuest() {
    // _targetState must be set before the delayed call fires, because DelayChange enters whatever
    // state it finds there. Until then _CutState keeps its old value, although the board is
    // already hidden.
    _targetState = CutivationState::Select;
    Invoke("DelayChange", DelayChangeSeconds);
    if (QuestCanvas* board = QuestCanvas::main.Get()) board->SwitchCanvas(false);
    SetTimerLabel(Tr(TranslationIds::ChoosePlots));
    SetShown(_swaipObj, true);
}

void CutivationManager::CheckHarvestCount() {
    // Plots are counted against the active request: with a target of 3, two harvested plots return
    // here and the third goes on to the reward.
    if (static_cast<int>(FarmHarvestList.size()) < targetHarvestCount) return;
    PlayerDataService& data = SVC::PlayerData();
    // A harvest counted late (the flick's delayed count) finds the request already paid.
    if (data.FarmSetting.StartFarmTime.empty()) {
        // The late plot is dropped so that it does not count towards the next request.
        FarmHarvestList.clear();
        return;
    }
    Log::Info("依頼達成");
    // The reward, the new requests and the emptied plots are stored together:
    // a harvest is never paid twice, nor lost, by a crash in between.
    SaveBatch batch(Platform::Save());
    data.Main.Coin = AddSaturated(data.Main.Coin, _questCloth);
    data.Main.Exp = AddSaturated(data.Main.Exp, _questExp);

    // The reveal can close after the farm scene is gone, so its callback holds a Ref and tests it
    // instead of using this.
    Ref<CutivationManager> self = MakeRef(this);
    const std::string title = Tr(TranslationIds::RequestComplete);
    auto endA = [] { Log::Info("アニメ終了"); };
    auto endB = [self] {
        Log::Info("アニメ終了");
        // Tutorial step 8 ("harvest") is done when the experience reveal closes; no advertisement then.
        if (SVC::PlayerData().Main.TutorialFlag == 8) {
            AdvanceTutorial();
            return;
        }
        CutivationManager* manager = self.Get();
        // The interstitial is left out only when the controller still exists and IsADSkip is set.
        // The flag is cleared afterwards, so it covers a single reward.
        if (!(manager && manager->IsADSkip)) {
            if (AdCore* ads = AdCore::Instance()) ads->ShowInterstitial(RewardInterstitial);
        }
        if (manager) manager->IsADSkip = false;
    };
    if (ItemEffect* reveal = ItemEffect::main.Get()) {
        // The amounts are turned into text now, so a later change of _questCloth or _questExp
        // cannot alter what is shown. Only the second reveal carries endB, which leads to the
        // tutorial step or the advertisement.
        reveal->PlayAnimation("cloth", Tr(TranslationIds::ClothUnit) + std::to_string(_questCloth), title, endA, "");
        reveal->PlayAnimation("heart", Tr(TranslationIds::ExpPrefix) + std::to_string(_questExp), title, endB, "");
    } else {
        Log::Error("[CheckHarvestCount] Error: no reveal panel; the reward is paid without it");
    }

    // Deactivating a plot also ends a fade still running on it, since FadeRoutine tests IsActive
    // on each pass.
    for (const Ref<FarmObject>& plot : _farmObjects)
        if (FarmObject* p = plot.Get()) p->SetIsActive(false);
    // This call and QuestReset both save; batch lives until the method returns, so their saves
    // fall inside it together with the coins and experience added above.
    RerollQuestList();
    if (CommonCore* header = CommonCore::Instance()) header->ReflashHeader();
    // QuestReset empties only the harvested plots, so the plots chosen for planting are cleared
    // here.
    FarmObjectList.clear();
    SetShown(_swaipObj, false);
    QuestReset();
    // Must follow QuestReset, so that it meets the emptied record and the Farm state.
    CheckQuest();
}

// Ends the active request in the record and in memory, then saves. An empty StartFarmTime is what
// CheckHarvestCount reads as "already paid". The offered requests in QuestList are not touched.
void CutivationManager::QuestReset() {
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    farm.FarmState.clear();
    farm.FarmType.clear();
    farm.StartFarmTime.clear();
    farm.QuestType.clear();
    FarmHarvestList.clear();
    IsFarming = false;
    _CutState = CutivationState::Farm;
    SVC::PlayerData().SavePlayerData();
}

// Asks first, then plays the video, and rerolls only in the video's callback. Both steps may
// outlast the controller, so the callbacks carry a Ref; if it is gone by then, the offers stay
// unchanged.
void CutivationManager::AdResetQuest() {
    Ref<CutivationManager> self = MakeRef(this);
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [self](PopupMessage& popup) {
        // The player may decline: the second button closes without a video.
        popup.SetButtonMessage2(Tr(TranslationIds::Cancel));
        popup.Init(Tr(TranslationIds::RerollQuestion), [self] {
            AdCore* ads = AdCore::Instance();
            if (!ads) {
                Log::Error("[AdResetQuest] Error: no advertisement manager");
                return;
            }
            ads->ShowVideo(RerollPlacement, [self] {
                CutivationManager* manager = self.Get();
                if (!manager) return;
                // The reroll comes first because SetTargetQuest fills the cards from the stored
                // QuestList.
                manager->RerollQuestList();
                manager->SetTargetQuest();
            });
        });
    });
}
