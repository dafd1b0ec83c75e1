#include "farm/QuestCanvas.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "farm/CutivationManager.h"

void QuestCanvas::Awake() { main = MakeRef(this); }

void QuestCanvas::OnDestroy() {
    if (main.Get() == this) main.Reset();
}

void QuestCanvas::SwitchCanvas(bool _b) {
    if (GameObject* canvas = _canvas.Get()) canvas->SetActive(_b);
    // Tutorial step 4 ("open the board") is done when the board is shown or hidden.
    if (SVC::PlayerData().Main.TutorialFlag == 4) CutivationManager::AdvanceTutorial();
}
