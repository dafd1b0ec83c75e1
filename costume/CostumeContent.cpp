/*
 * Fills one cell of the costume list and reacts to its button. SetCostumeInfo keeps a copy of the
 * item, which SelectCostume later puts on the character. The pictures arrive asynchronously: the
 * rarity tile is coloured by its own callback, while the thumbnail is made transparent first and
 * Update reveals it once it has a texture.
 */
#include "costume/CostumeContent.h"

#include "core/CostumeType.h"
#include "costume/DressUpManaeger_Kesto.h"
#include "costume/MyCharaManager.h"
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ImageLoader.h"
#include "presentation/TutorialController.h"

#include <string>

void CostumeContent::SetCostumeInfo(const CostumeParts& _parts) {
    _partsData = _parts;
    if (GameObject* lock = _lockObj.Get()) lock->SetActive(_parts.Count <= 0);
    if (Text* count = _countText.Get()) count->text = "x" + std::to_string(_parts.Count);
    if (Image* back = _rareBack.Get()) {
        // The callback holds a Ref instead of the raw pointer, because the cell may be destroyed
        // before the picture arrives.
        Ref<Image> ref = _rareBack;
        TavloExtensions::SetTextureAsync(back, RareBackOf(_parts.Rare), [ref] {
            if (Image* img = ref.Get()) img->color = Color::White();
        });
    }
    Image* thumb = _targetCostume.Get();
    if (thumb) {
        // Dropping the old sprite keeps a refilled cell from showing the previous item, and alpha
        // 0 is the mark Update waits for.
        thumb->sprite = Sprite{};
        thumb->color = Color::Clear();
    }
    if (!thumb || _parts.ThumbBase.empty() || _parts.ThumbName.empty()) return;
    if (ImageLoader* loader = ImageLoader::Instance())
        loader->LoadImageAsync(thumb, _parts.ThumbBase[0], _parts.ThumbName[0]);
    else
        Log::Warning("[DressUp] no image loader for the thumbnail of " + _parts.UUID);
}

void CostumeContent::Update() {
    Image* thumb = _targetCostume.Get();
    if (thumb && thumb->sprite.texture && thumb->color.a == 0) thumb->color = Color::White();
}

// An empty or unknown code matches nothing in the rarity order and gets the "N" tile.
std::string CostumeContent::RareBackOf(const std::string& rare) {
    for (const std::string& code : DressUpManaeger_Kesto::RarityOrder())
        if (code == rare) return code + "_Back";
    return "N_Back";
}

void CostumeContent::SelectCostume() {
    Log::Info(std::string("衣装を選択しました:") + CostumeTypeName(_partsData.CostumeTypes) + " " + _partsData.UUID);
    if (MyCharaManager* chara = MyCharaManager::main.Get())
        chara->SetCostume(_partsData);
    else
        Log::Error("[DressUp] no character to dress: " + _partsData.UUID);
    if (SVC::PlayerData().Main.TutorialFlag == DressUpManaeger_Kesto::TutorialSelectStep) TutorialController::Advance();
}
