// The farm screen's flow: entry, the growth timer, gestures, planting, boosts
// and the screen's buttons. The request half is in CutivationManagerQuest.cpp.
#include "farm/CutivationManager.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/RecordCodec.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "core/Utils.h"
#include "farm/FarmObject.h"
#include "farm/QuestCanvas.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/TranslateCore.h"
#include "presentation/TutorialController.h"
#include "services/AdCore.h"

#include <cstdint>

namespace {
// Writes the dash-separated form that CheckQuest splits again: 0, 1, 2 becomes "0-1-2". The loop
// leaves one trailing dash, which is removed; an empty list gives an empty text.
std::string JoinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (int n : numbers) text += std::to_string(n) + "-";
    if (!text.empty()) text.pop_back();
    return text;
}
}  // namespace

void CutivationManager::Awake() {
    main = MakeRef(this);
    // Closing the tutorial's boost message finishes this farm's crop at once.
    TutorialController::SetStepAction(TutorialBoostStep, [] {
        // The farm is looked up when the message closes, not captured here, because the screen may
        // be gone by then. The tutorial advances in either case, so a missing farm cannot hold it
        // up.
        if (CutivationManager* farm = main.Get())
            farm->TutorialBoost();
        else
            Log::Warning("[TutorialBoost] 畑がありません");
        TutorialController::Advance();
    });
    // Invoke finds these methods by text, so each name must match the one passed to Invoke
    // exactly.
    RegisterMethod("DelayChange", [this] { DelayChange(); });
    RegisterMethod("DelayNextTutorial", [this] { DelayNextTutorial(); });
    RegisterMethod("CheckHarvestCount", [this] { CheckHarvestCount(); });
    SVC::PlayerData().LoadPlayerDataOnAwake();
}

void CutivationManager::OnDestroy() {
    // If a newer farm has already taken over main, destroying this one must not clear that
    // reference.
    if (main.Get() == this) main.Reset();
}

void CutivationManager::Start() {
    MasterDataService& master = SVC::MasterData();
    if (master.IsInitedMasterData()) {
        Entry();
        return;
    }
    // The requests and their timers are master data: the record is read only once they are here.
    Log::Info("マスターデータを待って依頼を読み込みます");
    // The load can outlast this screen, so the callback goes through a Ref and does nothing once
    // the object is gone. The entered_ test keeps a late answer from running Entry a second time.
    Ref<CutivationManager> self = MakeRef(this);
    master.LoadMasterDataAsyncIfNeeded([self] {
        if (CutivationManager* manager = self.Get(); manager && !manager->entered_) manager->Entry();
    });
}

void CutivationManager::Entry() {
    entered_ = true;
    _CutState = CutivationState::Farm;
    FarmObjectList.clear();
    CheckQuest();
    // Tutorial step 2 ("go to the farm") is done once the farm is entered.
    if (SVC::PlayerData().Main.TutorialFlag == 2) AdvanceTutorial();
}

void CutivationManager::LateUpdate() {
    // Until Entry has run, no record has been read, so neither the timer nor the gestures may act.
    // After that the order matters: GestureControll uses the IsFlick that IsSwapGesture has just
    // set for this frame.
    if (!entered_) return;
    FarmTimer();
    IsSwapGesture();
    GestureControll();
}

std::string CutivationManager::Tr(int id) {
    const TranslateCore* core = TranslateCore::Instance();
    // Without a TranslateCore in the scene, the configured language is used instead.
    return SVC::PlayerData().GetTranslateStr(core ? core->setType : TranslateCore::ConfiguredLanguage(), id);
}

void CutivationManager::AdvanceTutorial() { TutorialController::Advance(); }

// ---- Loading the active crop ----

std::string CutivationManager::UnusableFarmRecord() const {
    // Returns the first reason the saved record cannot be used, or an empty text if it can.
    // CheckQuest later indexes the request list and the type list and parses the numbers without
    // further tests, so a new field it reads that way needs a check here too.
    const FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    const GameMaster* master = SVC::MasterData().MasterData.get();
    // Missing master data counts as zero requests, which rejects whatever QuestType was saved.
    const size_t requests = master ? master->FarmList.size() : 0;
    int quest = 0;
    if (!RecordCodec::TryParseInt(farm.QuestType, quest) || quest < 0 || static_cast<size_t>(quest) >= requests)
        return "QuestType \"" + farm.QuestType + "\" is not one of the " + std::to_string(requests) + " requests";
    const std::vector<std::string> states = RecordCodec::Split(farm.FarmState, '-');
    const std::vector<std::string> types = RecordCodec::Split(farm.FarmType, '-');
    // State and type are parallel lists: entry i of FarmType is the crop on the plot named by
    // entry i of FarmState.
    if (states.size() != types.size())
        return "FarmState \"" + farm.FarmState + "\" and FarmType \"" + farm.FarmType + "\" differ in length";
    for (const std::string& s : states) {
        int plot = 0;
        if (!RecordCodec::TryParseInt(s, plot) || plot < 0 || static_cast<size_t>(plot) >= _farmObjects.size())
            return "FarmState \"" + farm.FarmState + "\" names a plot outside the " +
                   std::to_string(_farmObjects.size()) + " plots";
    }
    for (const std::string& t : types) {
        int type = 0;
        if (!RecordCodec::TryParseInt(t, type)) return "FarmType \"" + farm.FarmType + "\" is not a list of crops";
    }
    DateTime start;
    if (!Utils::Time::TryParseStoredText(farm.StartFarmTime, start))
        return "StartFarmTime \"" + farm.StartFarmTime + "\" is not a date-time";
    return "";
}

void CutivationManager::ClearUnusableFarmRecord(const std::string& reason) {
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    Log::Warning("[CheckQuest] 保存された依頼を読み込めないため消去します: " + reason);
    // An empty StartFarmTime is the mark for "no crop", so CheckQuest goes on to its no-request
    // branch right after this. Saving keeps the same bad record from being met on the next entry.
    farm.StartFarmTime.clear();
    farm.FarmType.clear();
    farm.FarmState.clear();
    farm.QuestType.clear();
    IsFarming = false;
    SVC::PlayerData().SavePlayerData();
}

// Brings the screen in line with the saved record. It runs on entry, after planting and after a
// boost, so it must give the right result when called repeatedly: every value it shows is derived
// again from the record.
void CutivationManager::CheckQuest() {
    MendQuestList();
    SetTargetQuest();
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    if (!farm.StartFarmTime.empty()) {
        const std::string reason = UnusableFarmRecord();
        if (!reason.empty()) ClearUnusableFarmRecord(reason);
    }
    // Tested again rather than joined to the check above, because ClearUnusableFarmRecord may just
    // have emptied the field.
    if (farm.StartFarmTime.empty()) {
        Log::Info("依頼は設定されていません");
        SetTimerLabel(Tr(TranslationIds::NoRequest));
        SetComfirmButton(true, true);
        SetShown(_adboost, false);
        return;
    }
    Log::Info("依頼を読み込みます");
    if (Button* button = _comfirmButton.Get()) button->interactable = false;

    _farmTypes = RecordCodec::Split(farm.FarmType, '-');
    _farmStates = RecordCodec::Split(farm.FarmState, '-');
    Log::Info("Types:" + std::to_string(_farmTypes.size()));
    Log::Info("States:" + std::to_string(_farmStates.size()));
    // All plots are switched off first, so plots left over from an earlier call do not stay
    // visible when the record does not name them.
    for (const Ref<FarmObject>& plot : _farmObjects)
        if (FarmObject* p = plot.Get()) p->SetIsActive(false);
    for (size_t i = 0; i < _farmStates.size(); ++i) {
        if (FarmObject* p = Plot(RecordCodec::ParseInt(_farmStates[i]))) {
            p->SetFarmType(RecordCodec::ParseInt(_farmTypes[i]));
            p->SetIsActive(true);
        }
    }
    // This must come before the parse below, since it may rewrite the stored text. Otherwise a
    // start time ahead of the clock, for example after the device clock was set back, would
    // stretch the wait. The record is saved only when the call reports a change.
    if (Utils::Time::ClampFutureStoredText(farm.StartFarmTime, Platform::Clock().Now(), "StartFarmTime"))
        SVC::PlayerData().SavePlayerData();
    Utils::Time::TryParseStoredText(farm.StartFarmTime, _startFarmTime);
    Log::Info("依頼開始時間:" + Utils::Time::ToStoredText(_startFarmTime));

    const FarmEntity& request =
        SVC::MasterData().MasterData->FarmList[static_cast<size_t>(RecordCodec::ParseInt(farm.QuestType))];
    _questTime = request.Timer;
    _questExp = request.Exp;
    _questCloth = request.Cloth;
    targetHarvestCount = request.TargetCount;
    Log::Info("targetHarvest" + std::to_string(targetHarvestCount));
    // A start at 12:00:00 with a Timer of 600 gives a target of 12:10:00. FarmTimer compares the
    // clock with this value, so time spent away from the screen counts as growth.
    _targetFarmTime = _startFarmTime.AddSeconds(_questTime);
    Log::Info("依頼完了時間:" + Utils::Time::ToStoredText(_targetFarmTime));

    SetShown(_adboost, true);
    SetShown(_swaipObj, false);
    IsFarming = true;
    // The planted plots show their stage now rather than from the next frame.
    for (const Ref<FarmObject>& plot : _farmObjects)
        if (FarmObject* p = plot.Get()) p->Grow();
    // Tutorial step 6 ("wait for the crop") moves on a moment after the crop is shown.
    if (SVC::PlayerData().Main.TutorialFlag == 6) Invoke("DelayNextTutorial", DelayNextTutorialSeconds);
}

// ---- The growth timer ----

std::string CutivationManager::RemainingText(double remainingSeconds) {
    // Components of the span, each cut toward zero as a clock's fields are.
    // Requests grow for up to half a day: with an hour or more left the label
    // reads hours and minutes, below an hour minutes and seconds.
    const auto whole = static_cast<int64_t>(remainingSeconds);
    // 3725 seconds give 1 hour and 2 minutes, and the 5 seconds are not shown; 125 seconds give 2
    // minutes and 5 seconds. At exactly 3600 the hour form is used, with 0 minutes.
    const int64_t hours = whole / 3600;
    const int64_t minutes = (whole / 60) % 60;
    const int64_t seconds = whole % 60;
    std::string text = Tr(TranslationIds::TimeLeft);
    if (hours >= 1)
        text += std::to_string(hours) + Tr(TranslationIds::HourUnit) + std::to_string(minutes) +
                Tr(TranslationIds::MinuteUnit);
    else
        text += std::to_string(minutes) + Tr(TranslationIds::MinuteUnit) + std::to_string(seconds) +
                Tr(TranslationIds::SecondUnit);
    // A unit may carry a space for the next number; nothing follows the last one.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Refreshes the label each frame while a crop grows, and ends the growth once. Clearing IsFarming
// is what stops the completion steps from repeating on the next frame.
void CutivationManager::FarmTimer() {
    if (!IsFarming) return;
    const DateTime now = Platform::Clock().Now();
    // In the completing frame the remaining time is negative, but the ready text replaces this
    // label before the method returns.
    SetTimerLabel(RemainingText(_targetFarmTime.SecondsSince(now)));
    if (now > _targetFarmTime) {
        Log::Info("作物完成");
        SetTimerLabel(Tr(TranslationIds::CropReady));
        IsFarming = false;
        SetShown(_swaipObj, true);
        SetShown(_adboost, false);
        // The state stays as it is until DelayChange copies _targetState into it, so a flick made
        // during the delay does not harvest yet.
        _targetState = CutivationState::Harvest;
        Invoke("DelayChange", DelayChangeSeconds);
    }
}

void CutivationManager::DelayChange() { _CutState = _targetState; }

// ---- Gestures ----

void CutivationManager::IsSwapGesture() {
    // Without an input service there is nothing to read, and the gesture flags keep their values.
    if (!Platform::Services().input) return;
    const IInput& input = Platform::Input();
    const Vector2 at = input.PointerPosition();
    const Vector3 world = Camera::Main().ScreenToWorldPoint({at.x, at.y, 0});
    // Tested before the press below, so tapPos comes from an earlier frame. IsTap is set only by a
    // press off the UI, which means a drag that began on a button never becomes a flick. Distance
    // is measured in world units, not pixels.
    if (IsTap && input.PointerHeld() && Vector3::Distance(tapPos, world) > FlickDistance) {
        IsFlick = true;
        return;
    }
    // A press on a button, the board or a popup is not a gesture on the field.
    if (input.PointerDown() && !EventSystem::IsPointerOverUI()) {
        tapPos = world;
        IsTap = true;
    }
    if (input.PointerUp()) {
        tapPos = world;
        IsTap = false;
        // Lifting the finger allows the next flick to harvest again.
        harvestFlicked_ = false;
    }
    IsFlick = false;
}

void CutivationManager::GestureControll() {
    // One flick plants plots 0 to targetQuestCount - 1. The list then holds enough entries for
    // CheckFarmCount to start the quest, which sets the state back to Farm, so a finger still
    // moving in the next frame does not plant again.
    if (_CutState == CutivationState::Select && IsFlick) {
        for (int i = 0; i < targetQuestCount; ++i) {
            FarmObjectList.push_back(i);
            if (FarmObject* p = Plot(i)) {
                p->StartGrow();
                p->SetFarmDefault(0);
                p->SetIsActive(true);
            }
        }
        SetShown(_swaipObj, false);
        CheckFarmCount();
    }
    // One flick harvests once, however long the finger stays down.
    if (_CutState == CutivationState::Harvest && IsFlick && !harvestFlicked_) {
        harvestFlicked_ = true;
        for (int i = 0; i < targetHarvestCount; ++i) {
            Log::Info(std::to_string(i));
            FarmHarvestList.push_back(i);
            if (FarmObject* p = Plot(i)) p->StartCut();
        }
        SetShown(_swaipObj, false);
        // The count is checked after a delay, unlike the single-plot path in SetFarmObject, which
        // checks at once.
        Invoke("CheckHarvestCount", HarvestCountSeconds);
    }
}

// Handles one plot by its number, feeding the same lists as the flick. The state decides whether
// that means harvesting or planting; in the other states the call is ignored.
void CutivationManager::SetFarmObject(int _number) {
    if (_CutState == CutivationState::Harvest) {
        if (FarmObject* p = Plot(_number)) p->SetIsActive(false);
        FarmHarvestList.push_back(_number);
        CheckHarvestCount();
    } else if (_CutState == CutivationState::Select) {
        FarmObjectList.push_back(_number);
        if (FarmObject* p = Plot(_number)) p->SetFarmDefault(0);
        CheckFarmCount();
    }
}

// ---- Planting ----

void CutivationManager::CheckFarmCount() {
    // Nothing is saved until enough plots are filled, so a partly planted field leaves no record.
    if (static_cast<int>(FarmObjectList.size()) < targetQuestCount) return;
    const std::string state = JoinNumbers(FarmObjectList);
    // Every plot gets the same crop. Plots 0, 1 and 2 with crop 2 are stored as "0-1-2" and
    // "2-2-2", equal in length as UnusableFarmRecord demands.
    const std::vector<int> types(FarmObjectList.size(), targetFarmType);
    StartQuest(state, JoinNumbers(types));
}

// Writes the crop into the record, then lets CheckQuest read it back, so a fresh crop and a
// reloaded one take the same path. QuestType is not written here and must already name the chosen
// request.
void CutivationManager::StartQuest(const std::string& _state, const std::string& _type) {
    Log::Info("State:" + _state);
    Log::Info("Type:" + _type);
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    farm.FarmState = _state;
    farm.FarmType = _type;
    farm.StartFarmTime = Utils::Time::ToStoredText(Platform::Clock().Now());
    Log::Info("QuestType:" + farm.QuestType);
    SVC::PlayerData().SavePlayerData();
    if (QuestCanvas* board = QuestCanvas::main.Get()) board->SwitchCanvas(false);
    _CutState = CutivationState::Farm;
    CheckQuest();
}

// ---- Boosts ----

bool CutivationManager::FinishCropNow(const char* operation) {
    FarmDataEntity& farm = SVC::PlayerData().FarmSetting;
    // The reward may arrive after the crop was harvested; it must not bring back an old crop.
    if (farm.StartFarmTime.empty()) {
        Log::Warning(std::string("[") + operation + "] 育てている作物がないので何もしません");
        return false;
    }
    // A crop that ripened meanwhile is ready already.
    if (!IsFarming) return true;
    // Moving the start back by the whole growing time puts the target at the old start. A crop
    // started at 12:00 with a Timer of 3600 is stored as 11:00 and due at 12:00, which has passed.
    // The change goes through the record, so it survives leaving the screen, and FarmTimer then
    // completes the crop in the usual way.
    farm.StartFarmTime = Utils::Time::ToStoredText(_startFarmTime.AddSeconds(-_questTime));
    SVC::PlayerData().SavePlayerData();
    CheckQuest();
    return true;
}

void CutivationManager::AdBoostFarmTime() {
    // The popup and the video may both outlive the farm screen, so their callbacks hold a Ref
    // instead of this.
    Ref<CutivationManager> self = MakeRef(this);
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [self](PopupMessage& popup) {
        // The player may decline: the second button closes without a video.
        popup.SetButtonMessage2(Tr(TranslationIds::Cancel));
        popup.Init(Tr(TranslationIds::BoostQuestion), [self] {
            AdCore* ads = AdCore::Instance();
            if (!ads) {
                Log::Error("[AdBoostFarmTime] Error: no advertisement manager");
                return;
            }
            ads->ShowVideo(BoostPlacement, [self] {
                CutivationManager* manager = self.Get();
                if (!manager) return;
                // IsADSkip is set only if the boost succeeded, so a reward that finds no crop
                // leaves it alone.
                if (manager->FinishCropNow("AdBoostFarmTime")) manager->IsADSkip = true;
            });
        });
    });
}

// Uses the same shortcut as the video boost but leaves IsADSkip untouched, since no video was
// shown.
void CutivationManager::TutorialBoost() { FinishCropNow("TutorialBoost"); }

void CutivationManager::DelayNextTutorial() { AdvanceTutorial(); }

// ---- Buttons ----

void CutivationManager::ComfirmButton() {
    // The board opens only from the Farm state, so a press while planting or harvesting cannot
    // interrupt those steps.
    if (_CutState != CutivationState::Farm) return;
    if (QuestCanvas* board = QuestCanvas::main.Get()) board->SwitchCanvas(true);
    _CutState = CutivationState::Quest;
    if (Button* button = _comfirmButton.Get()) button->gameObject().SetActive(false);
}

// With the board open, the button only closes it and undoes what ComfirmButton did. In every other
// state it leaves the scene.
void CutivationManager::BackButton() {
    if (_CutState == CutivationState::Quest) {
        if (QuestCanvas* board = QuestCanvas::main.Get()) board->SwitchCanvas(false);
        _CutState = CutivationState::Farm;
        if (Button* button = _comfirmButton.Get()) button->gameObject().SetActive(true);
        return;
    }
    if (ChangeScene* change = _changeScene.Get()) change->ChangeScenes();
}

// ---- Helpers ----

FarmObject* CutivationManager::Plot(int number) const {
    const Ref<FarmObject>* plot = TavloExtensions::GetIfEnable(_farmObjects, number);
    if (!plot || !plot->Get()) {
        Log::Error("[CutivationManager] Error: no plot " + std::to_string(number));
        return nullptr;
    }
    return plot->Get();
}

// The two flags are separate: CheckQuest greys the button out during growth by clearing
// interactable alone, and needs both set to bring it back after ComfirmButton has hidden it.
void CutivationManager::SetComfirmButton(bool interactable, bool shown) {
    if (Button* button = _comfirmButton.Get()) {
        button->interactable = interactable;
        button->gameObject().SetActive(shown);
    }
}

// An object that the layout did not supply is skipped, so callers need no test of their own.
void CutivationManager::SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

void CutivationManager::SetTimerLabel(const std::string& text) {
    if (Text* label = _questTimer.Get()) label->text = text;
}
