#pragma once
// The farm screen's controller. One lives in each farm scene and every other
// farm object reaches it through `main`.
//
// Screen flow (CutivationManager.cpp): the state machine, loading the active
// crop from the farm record on entry (a crop keeps growing while the game is
// closed), the growth timer and its label, the taps and the flick, planting,
// the advertisement and tutorial boosts, the confirm and back buttons.
// Requests (CutivationManagerQuest.cpp): the offered requests on the board,
// choosing one, the harvest reward, the reset and the reroll.
//
// The only state that survives a restart is the farm record; a request chosen
// but not planted is forgotten, and plots harvested before a restart count
// again from zero.
#include "presentation/ChangeScene.h"
#include "core/MasterEntities.h"
#include "farm/CutivationState.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

class FarmObject;
class QuestContent;

class CutivationManager : public Component {
public:
    // A press held further than this from where it began is a flick (world units).
    static constexpr float FlickDistance = 2.0f;
    // Delays of the named calls.
    static constexpr double DelayChangeSeconds = 0.1;
    static constexpr double DelayNextTutorialSeconds = 2.5;
    // The tutorial step whose message, when closed, finishes the crop at once.
    static constexpr int TutorialBoostStep = 7;
    static constexpr double HarvestCountSeconds = 1.0;
    // Advertisement placements.
    static constexpr const char* BoostPlacement = "FarmBoost";
    static constexpr const char* RerollPlacement = "QuestReset";
    static constexpr const char* RewardInterstitial = "FarmReward";

    // The live controller; set on creation.
    static inline Ref<CutivationManager> main;

    CutivationState _CutState = CutivationState::Farm;
    // Set by the layout.
    Ref<ChangeScene> _changeScene;                // where the back button leads
    Ref<Button> _comfirmButton;                   // opens the request board
    Ref<Text> _questTimer;                        // the status line
    std::vector<Ref<FarmObject>> _farmObjects;    // the plots; the index is the plot number
    std::vector<Ref<QuestContent>> _targetQuest;  // the request cards, in board order
    Ref<GameObject> _swaipObj;                    // the swipe hint
    Ref<GameObject> _adboost;                     // the advertisement-boost button

    std::vector<std::string> _farmTypes;   // the active crop's FarmType split at "-"
    std::vector<std::string> _farmStates;  // the active crop's FarmState split at "-"
    bool IsFarming = false;                // a crop is growing and the timer runs
    DateTime _startFarmTime;               // planting time of the active crop
    int _questTime = 0;                    // growth seconds of the active request
    int _questExp = 0;
    int _questCloth = 0;
    DateTime _targetFarmTime;                              // _startFarmTime + _questTime
    int targetQuestCount = 0;                              // plots to plant for the chosen request
    int targetHarvestCount = 0;                            // plots to harvest for the active request
    CutivationState _targetState = CutivationState::Farm;  // entered by the next DelayChange
    bool IsFlick = false;                                  // a flick is in progress in this frame
    bool IsTap = false;                                    // a press that began on the farm is held
    bool IsADSkip = false;                                 // the next harvest reward shows no interstitial
    Vector3 tapPos{};                                      // where the current press began (world)
    std::vector<int> FarmObjectList;                       // plots chosen for planting, in order
    std::vector<int> FarmHarvestList;                      // plots harvested so far
    int targetFarmType = 0;                                // crop type of the chosen request

    void Awake() override;
    // The entry: reads the farm record (once the master data is there).
    void Start() override;
    // FarmTimer(), IsSwapGesture(), GestureControll(), in this order.
    void LateUpdate() override;
    void OnDestroy() override;

    // ---- Screen flow ----
    void CheckQuest();
    void FarmTimer();
    void DelayChange();
    void IsSwapGesture();
    void GestureControll();
    // A plot was tapped.
    void SetFarmObject(int _number);
    void CheckFarmCount();
    void StartQuest(const std::string& _state, const std::string& _type);
    // Buttons.
    void AdBoostFarmTime();
    void ComfirmButton();
    void BackButton();
    // The tutorial's step that finishes the crop at once.
    void TutorialBoost();
    void DelayNextTutorial();

    // The status line while a crop grows: text 111, the minutes (0-59; hours
    // are not shown), text 109, the seconds (0-59), text 108.
    static std::string RemainingText(double remainingSeconds);

    // ---- Requests ----
    int GetQuest();
    void RerollQuestList();
    void SetTargetQuest();
    void SetQuestType(const FarmEntity& _entity);
    void SetQuest();
    void CheckHarvestCount();
    void QuestReset();
    void AdResetQuest();

    // Why the stored active crop cannot be loaded ("" when it can): a request
    // that is not in the master farm list, a plot number outside the plots, a
    // crop type that is not a number, or a planting time that does not parse.
    std::string UnusableFarmRecord() const;

    // A translated text in the game's language.
    static std::string Tr(int id);
    // The tutorial's advance, for the farm's tutorial steps.
    static void AdvanceTutorial();

private:
    void Entry();
    // Clears the stored active crop that cannot be loaded, so a new request can
    // start; the offered requests and every other record stay.
    void ClearUnusableFarmRecord(const std::string& reason);
    // Redraws the offered requests when they are not all requests of the
    // master farm list or are fewer than the cards.
    void MendQuestList();
    // Moves the planting time back by the request's growth time (both boosts).
    bool FinishCropNow(const char* operation);
    FarmObject* Plot(int number) const;
    void SetComfirmButton(bool interactable, bool shown);
    static void SetShown(const Ref<GameObject>& obj, bool shown);
    void SetTimerLabel(const std::string& text);
    bool entered_ = false;
    bool harvestFlicked_ = false;  // the current press has harvested
};
