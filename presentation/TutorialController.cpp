#include "presentation/TutorialController.h"

#include "presentation/SheetSpriteBatch.h"

#include "core/Saturating.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/ui/Camera.h"
#include "presentation/CurrencyHeader.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/RevealQueue.h"
#include "presentation/SceneService.h"
#include "core/Scenes.h"
#include "presentation/UiKit.h"

#include <map>
#include <string>
#include <utility>

namespace {

// The steps with an action when their message is closed.
constexpr int StepFarmGate = 2;
constexpr int StepRequestBoard = 4;
constexpr int StepRequestCard = 5;
constexpr int StepPlant = 6;
constexpr int StepBoost = 7;
constexpr int StepHarvest = 8;
constexpr int StepHomeButton = 13;
constexpr int StepDressUpGate = 14;
constexpr int StepCostumeList = 15;
constexpr int StepCostumeCell = 16;
constexpr int StepReturn = 17;
constexpr int StepGacha = 18;
constexpr int StepCollection = 19;
constexpr int StepDonation = 20;
constexpr int StepLast = 21;

PlayerDataEntity& Main() { return SVC::PlayerData().Main; }

std::map<int, TutorialController::Action>& StepActions() {
    static std::map<int, TutorialController::Action> actions;
    return actions;
}

bool CropActive() { return !SVC::PlayerData().FarmSetting.StartFarmTime.empty(); }

// The control at home that leads to a screen, if there is one.
const char* GateTo(const std::string& screen) {
    if (screen == SceneName(Scenes::Cultivation)) return "CultivationGate";
    if (screen == SceneName(Scenes::DressUp)) return "DressUp";
    return nullptr;
}

}  // namespace

void TutorialController::Start() {
    myRect = transform().ScreenRect();
    // A spot belongs to the screen it was placed on.
    Ref<TutorialController> self = MakeRef(this);
    sceneLoadedId_ = SceneManager::AddSceneLoaded([self](const std::string&) {
        if (TutorialController* t = self.Get()) t->OnSceneLoaded();
    });
}

void TutorialController::OnSceneLoaded() {
    ViewSpot(false);
    const PendingSpot pending = pendingSpot_;
    pendingSpot_ = {};
    const int f = Main().TutorialFlag;
    if (pending.step >= 0 && pending.step == f) SpotOnObject(pending.name, pending.arrowBelow);
    if (f < 0 || f >= GetTutorialElements()) return;
    const bool lost = shownStep_ == f && !shownPopup_.Get();
    if (waitingStep_ == f || lost) {
        if (lost) Log::Info("チュートリアルのメッセージを出しなおします: 段階 " + std::to_string(f));
        shownStep_ = -1;
        ViewTutorial();
    }
}

void TutorialController::LateUpdate() { FollowTarget(); }

void TutorialController::OnDestroy() {
    if (sceneLoadedId_ != 0) SceneManager::RemoveSceneLoaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

void TutorialController::Advance() {
    TutorialController* t = Instance();
    if (!t) {
        Log::Warning("チュートリアルがありません: 段階 " + std::to_string(Main().TutorialFlag));
        return;
    }
    t->NextTutorial();
    t->ViewTutorial();
}

int TutorialController::ResumeStep(int f) {
    switch (f) {
        case StepRequestCard:
            // The request board is closed on entry: open it again first.
            return StepRequestBoard;
        case StepPlant:
        case StepBoost:
        case StepHarvest:
            // A request chosen but not planted is forgotten at a restart; with
            // no crop there is nothing to grow or harvest, so a request first.
            return CropActive() ? f : StepRequestBoard;
        case StepCostumeList:
        case StepCostumeCell:
            // The dress-up screen counts its first list, shown on entry, as a
            // switch: so the way in again, from its gate at home.
            return StepDressUpGate;
        default:
            return f;
    }
}

void TutorialController::PlayTutorial() {
    const int n = GetTutorialElements();
    if (Main().TutorialFlag > 0) {
        // A relaunch: the message of the step in progress went with the last
        // session, and no screen may be able to move this step on by itself.
        // At N or above it is over: paid as the last step was passed (in the
        // same call that saved N), or ended without the reward on purpose.
        const int f = Main().TutorialFlag;
        if (f >= n) return;
        const int resume = ResumeStep(f);
        if (resume != f) {
            Log::Info("チュートリアルを段階 " + std::to_string(f) + " から " + std::to_string(resume) +
                      " にもどします");
            Main().TutorialFlag = resume;
            SVC::PlayerData().SavePlayerData();
        }
        // The farm moves the planting step on once the crop shows.
        if (resume == StepPlant) return;
        ViewTutorial();
        return;
    }
    if (skipTutorial) {
        Log::Info("チュートリアルをスキップします");
        Main().TutorialFlag = GetTutorialElements();
        SVC::PlayerData().SavePlayerData();
        return;
    }
    Main().TutorialFlag = 0;
    ViewTutorial();
}

void TutorialController::NextTutorial() {
    Main().TutorialFlag += 1;
    SVC::PlayerData().SavePlayerData();
}

void TutorialController::EndTutorial() { Main().TutorialFlag = GetTutorialElements(); }

void TutorialController::ViewTutorial() {
    const int f = Main().TutorialFlag;
    const int n = GetTutorialElements();
    if (f < 0) return;
    if (f < n) {
        ViewSpot(false);
        pendingSpot_ = {};
        shownStep_ = -1;
        if (!OnItsScreen(f)) {
            Log::Info("チュートリアル段階 " + std::to_string(f) + " は " +
                      tutorialElements[static_cast<size_t>(f)].screen + " で表示します");
            waitingStep_ = f;
            PointTheWay(f);
            return;
        }
        waitingStep_ = -1;
        if (SVC::MasterData().IsInitedMasterData())
            OpenStepMessage(f);
        else
            StartCoroutine(OpenWhenTextsArrive(f));
        const std::string& about = tutorialElements[static_cast<size_t>(f)].messageSpot;
        if (!about.empty()) SpotOnObject(about);
    } else if (f == n) {
        PayReward();
    } else {
        // The reward went out when the flag passed N; it is never paid again.
        Log::Info("チュートリアルは終了済みです");
    }
}

Routine TutorialController::OpenWhenTextsArrive(int step) {
    while (!SVC::MasterData().IsInitedMasterData()) co_await NextFrame();
    // A screen may have moved the tutorial on meanwhile; that step opens its own message.
    if (Main().TutorialFlag == step) OpenStepMessage(step);
}

bool TutorialController::OnItsScreen(int step) const {
    if (step < 0 || step >= GetTutorialElements()) return true;
    const std::string& screen = tutorialElements[static_cast<size_t>(step)].screen;
    return screen.empty() || screen == SceneManager::ActiveSceneName();
}

void TutorialController::PointTheWay(int step) {
    if (SceneManager::ActiveSceneName() != SceneName(Scenes::Home)) return;
    const char* gate = GateTo(tutorialElements[static_cast<size_t>(step)].screen);
    if (gate && GameObject::Find(gate)) SpotOnObject(gate);
}

void TutorialController::OpenStepMessage(int step) {
    const TutorialElement element = tutorialElements[static_cast<size_t>(step)];
    Ref<TutorialController> self = MakeRef(this);
    shownStep_ = step;
    shownPopup_ = {};
    TavloExtensions::Open<PopupMessage>(
        Popups::PopupMessage,
        [self, element, step](PopupMessage& p) {
            TutorialController* t = self.Get();
            // The popup arrives a frame later: the tutorial may have moved on, or
            // the player may have left the step's screen meanwhile.
            if (t && (Main().TutorialFlag != step || !t->OnItsScreen(step))) {
                GameObject::Destroy(&p.gameObject());
                if (Main().TutorialFlag == step) {
                    t->shownStep_ = -1;
                    t->waitingStep_ = step;
                }
                return;
            }
            if (t) t->shownPopup_ = p.gameObject().AsRef();
            p.Init(UiKit::Tr(element._messageNumber));
            p.SetButtonMessage(UiKit::Tr(TranslationIds::Ok));
            p.SetOnOk([self, messageOnly = element.ismessageOnly] {
                if (TutorialController* t = self.Get()) t->shownStep_ = -1;
                if (messageOnly) {
                    Advance();
                } else if (TutorialController* t = self.Get()) {
                    if (Action action = t->GetTutorialAction(Main().TutorialFlag)) action();
                }
            });
        },
        [self, step](const std::string&) {
            // No message to show: the step waits to be shown again, as when the
            // player left its screen before the popup came.
            TutorialController* t = self.Get();
            if (!t || t->shownStep_ != step) return;
            t->shownStep_ = -1;
            if (Main().TutorialFlag == step) t->waitingStep_ = step;
        });
}

void TutorialController::PayReward() {
    Log::Info("チュートリアル終了");
    // The tour is over: no spot over the reward.
    ViewSpot(false);
    spotTarget_ = {};
    pendingSpot_ = {};
    PlayerDataService& data = SVC::PlayerData();
    data.Main.Diamond = AddSaturated(data.Main.Diamond, RewardDiamonds);
    if (RevealQueue* reveal = RevealQueue::Current()) {
        reveal->PlayAnimation("diamond", std::to_string(RewardDiamonds) + UiKit::Tr(TranslationIds::DiamondUnit),
                              UiKit::Tr(TranslationIds::TutorialComplete),
                              [] { SVC::Scene().LoadScene(Scenes::Home); });
    } else {
        Log::Error("[ViewTutorial] Error: no reveal panel; going home");
        SVC::Scene().LoadScene(Scenes::Home);
    }
    NextTutorial();
    data.SavePlayerData();
    if (CurrencyHeader* header = CurrencyHeader::Current()) header->ReflashHeader();
}

void TutorialController::SetStepAction(int step, Action action) {
    if (action)
        StepActions()[step] = std::move(action);
    else
        StepActions().erase(step);
}

void TutorialController::SetStepTarget(int step, Vector2 canvasPoint) {
    if (step < 0 || step >= GetTutorialElements()) return;
    tutorialElements[static_cast<size_t>(step)]._targetTrans = {canvasPoint.x - 540, 960 - canvasPoint.y, 0};
}

TutorialController::Action TutorialController::GetTutorialAction(int _tutorialNum) {
    if (auto it = StepActions().find(_tutorialNum); it != StepActions().end()) return it->second;
    Ref<TutorialController> self = MakeRef(this);
    auto spotOn = [self](const char* name, bool below = false) {
        if (TutorialController* t = self.Get()) t->SpotOnObject(name, below);
    };
    auto spotAtStep = [self, _tutorialNum] {
        TutorialController* t = self.Get();
        if (!t || _tutorialNum < 0 || _tutorialNum >= t->GetTutorialElements()) return;
        const TutorialElement& e = t->tutorialElements[static_cast<size_t>(_tutorialNum)];
        // On the control itself when the screen has it (it may sit elsewhere
        // after safe-area fitting); else at the step's position.
        if (!e.targetName.empty() && GameObject::Find(e.targetName)) {
            t->SpotOnObject(e.targetName);
            return;
        }
        t->SpotAtPosition({e._targetTrans.x, e._targetTrans.y});
    };
    switch (_tutorialNum) {
        case StepFarmGate:
            return [spotOn] { spotOn("CultivationGate"); };
        case StepRequestBoard:
            return [spotOn] { spotOn("ComfirmButton_select"); };
        case StepRequestCard:
            return spotAtStep;
        case StepBoost:
            // The farm installs its boost here when it starts.
            return [] {
                Log::Warning("[TutorialBoost] 畑がありません");
                Advance();
            };
        case StepHomeButton:
            return [spotOn] { spotOn("HomeButton_select"); };
        case StepDressUpGate:
            return [spotOn] { spotOn("DressUp"); };
        case StepCostumeList:
        case StepCostumeCell:
            return spotAtStep;
        case StepReturn:
            return [spotOn] { spotOn("ReturnButton"); };
        case StepGacha:
            return [spotOn] {
                Advance();
                spotOn("Gacha");
            };
        case StepCollection:
            return [spotOn] {
                Advance();
                spotOn("Collection");
            };
        case StepDonation:
            return [spotOn] {
                Advance();
                spotOn("DonationButton", true);
            };
        case StepLast:
            return [] { Advance(); };
        default:
            return [_tutorialNum] { Log::Info("アクション" + std::to_string(_tutorialNum) + "終了"); };
    }
}

void TutorialController::ViewSpot(bool _s) {
    if (_s && !spotPicturesAsked_) {
        spotPicturesAsked_ = true;
        SheetSpriteBatch pictures;
        for (auto [part, sprite] : {std::pair{&_spotTrans, "tutorial_spot"}, std::pair{&_spotArrow, "tutorial_arrow"}})
            if (GameObject* obj = part->Get())
                if (Image* image = obj->GetComponent<Image>()) pictures.Put(*image, SpotSheet, sprite);
        pictures.Load();
    }
    if (GameObject* spot = _spotObject.Get()) spot->SetActive(_s);
}

bool TutorialController::ScreenPointOf(GameObject& obj, Vector2& point) {
    if (obj.transform().isRect) {
        point = obj.transform().ScreenRect().Center();
        return true;
    }
    const Vector3 p = Camera::Main().WorldToScreenPoint(obj.transform().position());
    point = {p.x, p.y};
    return true;
}

Vector2 TutorialController::ToAnchored(Vector2 canvasPoint) const {
    // The spot is anchored at the centre of its parent, y up.
    Rect area = myRect;
    if (GameObject* spot = _spotTrans.Get())
        if (Transform* parent = spot->transform().parent()) area = parent->ScreenRect();
    const Vector2 centre = area.Center();
    return {canvasPoint.x - centre.x, centre.y - canvasPoint.y};
}

bool TutorialController::SpotOnObject(const std::string& name, bool arrowBelow) {
    GameObject* target = GameObject::Find(name);
    Vector2 point;
    if (!target || !ScreenPointOf(*target, point)) {
        // The screen has no such control (yet): no spot, the player goes on.
        Log::Warning("[ViewSpot] チュートリアルの対象がありません: " + name);
        ViewSpot(false);
        spotTarget_ = {};
        pendingSpot_ = {Main().TutorialFlag, name, arrowBelow};
        return false;
    }
    pendingSpot_ = {};
    spotTarget_ = target->AsRef();
    arrowBelow_ = arrowBelow;
    ViewSpot(true);
    FollowTarget();
    return true;
}

void TutorialController::SpotAtPosition(Vector2 anchored) {
    pendingSpot_ = {};
    spotTarget_ = {};
    ViewSpot(true);
    if (GameObject* spot = _spotTrans.Get()) spot->transform().anchoredPosition = anchored;
    PlaceArrow(false);
}

void TutorialController::FollowTarget() {
    GameObject* spotObject = _spotObject.Get();
    GameObject* target = spotTarget_.Get();
    if (!spotObject || !spotObject->activeSelf() || !target) return;
    Vector2 point;
    if (!ScreenPointOf(*target, point)) return;
    if (GameObject* spot = _spotTrans.Get()) spot->transform().anchoredPosition = ToAnchored(point);
    PlaceArrow(arrowBelow_);
}

void TutorialController::PlaceArrow(bool below) {
    GameObject* spot = _spotTrans.Get();
    GameObject* arrow = _spotArrow.Get();
    if (!spot || !arrow) return;
    // The asked-for side, unless the arrow would leave the screen there (a
    // control in the bottom band gets its arrow above, one at the top below).
    Rect area = myRect;
    if (Transform* parent = spot->transform().parent()) area = parent->ScreenRect();
    const Vector2 at = spot->transform().anchoredPosition;
    const float reach = ArrowOffset + arrow->transform().sizeDelta.y / 2;
    const bool fitsAbove = at.y + reach <= area.h / 2;
    const bool fitsBelow = at.y - reach >= -area.h / 2;
    if (below && !fitsBelow && fitsAbove) below = false;
    if (!below && !fitsAbove && fitsBelow) below = true;
    arrow->transform().anchoredPosition = at + Vector2{0, below ? -ArrowOffset : ArrowOffset};
    arrow->transform().localEulerAngles = {0, 0, below ? 180.0f : 0.0f};
}
