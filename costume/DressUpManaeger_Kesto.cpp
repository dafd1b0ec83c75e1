/*
 * Runs the dress-up screen between the costume catalogue, the cell grid and the character.
 * SwitchConstume queries CostumeCore, filters and sorts the result through ListedItems and
 * rebuilds the cells. The character reports back through two hooks set in Start: names go straight
 * to the name plate, while sparkle positions wait in effectPlaylist until Update plays them one
 * per frame. Start, SwitchConstume and the tutorial step checks depend on their order, since a
 * switch can itself move the tutorial on.
 */
#include "costume/DressUpManaeger_Kesto.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "costume/CharaAnim.h"
#include "costume/CostumeCore.h"
#include "costume/CostumeContent.h"
#include "costume/DressUpLayout.h"
#include "costume/MyCharaManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "presentation/TutorialController.h"

#include <string>

namespace {
// Twinkles of one sparkle burst.
constexpr int kSparkleBurst = 12;
}  // namespace

const std::vector<std::string>& DressUpManaeger_Kesto::RarityOrder() {
    static const std::vector<std::string> order = {"N", "R", "SR", "PN", "PR", "PSR"};
    return order;
}

void DressUpManaeger_Kesto::Awake() { main = MakeRef(this); }

void DressUpManaeger_Kesto::OnDestroy() {
    // Only the character that Start hooked is released; if she is already gone there is nothing to
    // undo.
    if (MyCharaManager* chara = hookedChara_.Get()) {
        chara->onCostumeName = nullptr;
        chara->onPlayEffect = nullptr;
    }
    // Another controller may have registered itself since, so main is cleared only while it still
    // points here.
    if (main.Get() == this) main.Reset();
}

void DressUpManaeger_Kesto::Start() {
    if (TutorialController* tutorial = TutorialController::Instance()) {
        // Both targets are set before the step check at the end of Start, so they are in place
        // when the tutorial reaches those steps.
        tutorial->SetStepTarget(TutorialSwitchStep, DressUpScreen::TabCentre(DressUpScreen::TutorialTab));
        tutorial->SetStepTarget(TutorialSelectStep, DressUpScreen::FirstCellCentre());
    }
    // This has to precede the enter-step check below. SwitchConstume ends by checking for step 15,
    // so while the flag is still 14 this automatic switch moves nothing on; done afterwards, it
    // could pass for the player's own switch.
    SwitchConstume(static_cast<int>(CostumeDataType::Tops3));
    if (MyCharaManager* chara = MyCharaManager::main.Get()) {
        chara->ChangeAnimation(CharaAnim::IsDressUp);
        hookedChara_ = MyCharaManager::main;
        Ref<DressUpManaeger_Kesto> self = MakeRef(this);
        chara->onCostumeName = [self](const std::string& name) {
            if (DressUpManaeger_Kesto* m = self.Get()) m->SetCostumeName(name);
        };
        chara->onPlayEffect = [self](Vector3 at) {
            if (DressUpManaeger_Kesto* m = self.Get()) m->PlayEffect(at);
        };
    } else {
        Log::Warning("[DressUp] no character on the screen");
    }
    AdvanceTutorialAt(TutorialEnterStep);
}

void DressUpManaeger_Kesto::Update() { PlayEffectList(); }

std::vector<CostumeParts> DressUpManaeger_Kesto::ListedItems(const std::vector<CostumeParts>& items) {
    std::vector<CostumeParts> listed;
    // One pass over the items per rarity keeps the given order within each group: owned items R1,
    // N1, R2 come out as N1, R1, R2. An item with a count of 0 or a code outside RarityOrder()
    // matches no pass and is dropped.
    for (const std::string& rare : RarityOrder())
        for (const CostumeParts& item : items)
            if (item.Rare == rare && item.Count > 0) listed.push_back(item);
    return listed;
}

void DressUpManaeger_Kesto::SwitchConstume(int _typeNum) {
    const auto type = static_cast<CostumeDataType>(_typeNum);
    // A number that names no list has an empty name here, and the log then shows the number
    // instead.
    const std::string name = CostumeDataTypeName(type);
    Log::Info("衣装を変更します:" + (name.empty() ? std::to_string(_typeNum) : name));

    std::vector<CostumeParts> items;
    if (CostumeCore* core = CostumeCore::Instance())
        items = core->GetCostumeParts(type, SearchType::All);
    else
        Log::Error("[DressUp] no CostumeCore: the list stays empty");

    GameObject* parent = _contentParent.Get();
    if (parent) {
        // The old cells go even when the query gave nothing, so a missing CostumeCore leaves an
        // empty list rather than the previous one.
        for (Transform* cell : parent->transform().Children()) GameObject::Destroy(&cell->gameObject());
        if (_createObject) {
            for (const CostumeParts& item : ListedItems(items)) {
                GameObject& cell = _createObject(&parent->transform());
                cell.transform().localScale = {1, 1, 1};
                if (auto* content = cell.GetComponent<CostumeContent>()) content->SetCostumeInfo(item);
            }
        }
    }
    currentType = _typeNum;
    if (onSwitched) onSwitched(_typeNum);
    AdvanceTutorialAt(TutorialSwitchStep);
}

std::vector<GameObject*> DressUpManaeger_Kesto::Cells() const {
    std::vector<GameObject*> cells;
    // Children already marked as destroyed are left out, so cells discarded by a switch are not
    // counted beside the new ones.
    if (GameObject* parent = _contentParent.Get())
        for (Transform* t : parent->transform().Children())
            if (!t->gameObject().IsDestroyed()) cells.push_back(&t->gameObject());
    return cells;
}

void DressUpManaeger_Kesto::PlayEffect(Vector3 _targetPos) { effectPlaylist.push_back(_targetPos); }

void DressUpManaeger_Kesto::PlayEffectList() {
    if (effectPlaylist.empty()) return;
    const Vector3 at = effectPlaylist.front();
    // The position is taken off the queue before the effect is looked up, so without an effect the
    // queue still drains instead of growing.
    effectPlaylist.erase(effectPlaylist.begin());
    ParticleSystem* effect = _costumeEffect.Get();
    if (!effect) return;
    // All bursts share one particle system, so it is moved first and the new twinkles start at
    // this position.
    effect->transform().SetPosition(at);
    if (!effect->isPlaying()) effect->Play();
    effect->Emit(kSparkleBurst);
}

void DressUpManaeger_Kesto::SetCostumeName(const std::string& _name) {
    if (Text* label = _costumeName.Get()) label->text = _name;
    // An empty name hides the plate again.
    if (GameObject* plate = _namePlate.Get()) plate->SetActive(!_name.empty());
}

void DressUpManaeger_Kesto::AdvanceTutorialAt(int step) {
    // The step must match exactly, so the same action at any other point of the tutorial changes
    // nothing.
    if (SVC::PlayerData().Main.TutorialFlag == step) TutorialController::Advance();
}
