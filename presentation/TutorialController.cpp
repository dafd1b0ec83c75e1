#include "presentation/TutorialController.h"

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
constexpr int StepBoost = 7;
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
    if (pending.step >= 0 && pending.step == Main().TutorialFlag) SpotOnObject(pending.name, pending.arrowBelow);
}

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

void TutorialController::PlayTutorial() {
    if (Main().TutorialFlag > 0) return;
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
        if (SVC::MasterData().IsInitedMasterData())
            OpenStepMessage(f);
        else
            StartCoroutine(OpenWhenTextsArrive(f));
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

void TutorialController::OpenStepMessage(int step) {
    const TutorialElement element = tutorialElements[static_cast<size_t>(step)];
    Ref<TutorialController> self = MakeRef(this);
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [self, element](PopupMessage& p) {
        p.Init(UiKit::Tr(element._messageNumber));
        p.SetButtonMessage(UiKit::Tr(TranslationIds::Ok));
        p.SetOnOk([self, messageOnly = element.ismessageOnly] {
            if (messageOnly) {
                Advance();
            } else if (TutorialController* t = self.Get()) {
                if (Action action = t->GetTutorialAction(Main().TutorialFlag)) action();
            }
        });
    });
}

void TutorialController::PayReward() {
    Log::Info("チュートリアル終了");
    PlayerDataService& data = SVC::PlayerData();
    data.Main.Diamond += RewardDiamonds;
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
        const Vector3 at = t->tutorialElements[static_cast<size_t>(_tutorialNum)]._targetTrans;
        t->SpotAtPosition({at.x, at.y});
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
        pendingSpot_ = {Main().TutorialFlag, name, arrowBelow};
        return false;
    }
    pendingSpot_ = {};
    ViewSpot(true);
    if (GameObject* spot = _spotTrans.Get()) spot->transform().anchoredPosition = ToAnchored(point);
    PlaceArrow(arrowBelow);
    return true;
}

void TutorialController::SpotAtPosition(Vector2 anchored) {
    pendingSpot_ = {};
    ViewSpot(true);
    if (GameObject* spot = _spotTrans.Get()) spot->transform().anchoredPosition = anchored;
    PlaceArrow(false);
}

void TutorialController::PlaceArrow(bool below) {
    GameObject* spot = _spotTrans.Get();
    GameObject* arrow = _spotArrow.Get();
    if (!spot || !arrow) return;
    arrow->transform().anchoredPosition =
        spot->transform().anchoredPosition + Vector2{0, below ? -ArrowOffset : ArrowOffset};
    arrow->transform().localEulerAngles = {0, 0, below ? 180.0f : 0.0f};
}
