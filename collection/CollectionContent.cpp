/*
 * Shows one item in a cell and passes it on when the cell is pressed. SetCostumeInfo keeps a copy
 * of the item and leaves the thumbnail clear while the loader is asked for it, Update turns it
 * white once a texture is there, and SelectCostume hands the kept copy to the collection screen.
 */
#include "collection/CollectionContent.h"

#include "collection/CollectionManager.h"
#include "core/TavloExtensions.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ImageLoader.h"

#include <string>

void CollectionContent::SetCostumeInfo(const CostumeParts& _parts) {
    _partsData = _parts;
    if (GameObject* lock = _lockObj.Get()) lock->SetActive(false);
    if (Text* count = _countText.Get()) count->text = "x" + std::to_string(_parts.Count);

    if (Image* thumb = _targetCostume.Get()) {
        // The old sprite goes together with the colour: Update looks for a texture under zero
        // alpha, so a leftover one would bring back the previous item's picture in a refilled
        // cell.
        thumb->sprite = Sprite{};
        thumb->color = Color::Clear();
        // Element 0 is read from both lists, so an item with either list empty keeps a clear
        // thumbnail.
        if (!_parts.ThumbBase.empty() && !_parts.ThumbName.empty()) {
            if (ImageLoader* loader = ImageLoader::Instance())
                loader->LoadImageAsync(thumb, _parts.ThumbBase[0], _parts.ThumbName[0]);
            else
                Log::Warning("[Collection] no image loader for the thumbnail of " + _parts.UUID);
        }
    }
    if (Image* tile = _targetTile.Get()) TavloExtensions::SetTextureAsync(tile, RareTilePath(_parts.Rare));
}

std::string CollectionContent::RareTilePath(const std::string& _rare) { return CollectionManager::RareTilePath(_rare); }

void CollectionContent::SelectCostume() {
    if (CollectionManager* manager = CollectionManager::main.Get())
        manager->ViewItem(_partsData);
    else
        Log::Error("[Collection] no collection screen for " + _partsData.UUID);
}

void CollectionContent::Update() {
    Image* thumb = _targetCostume.Get();
    // Alpha 0 marks a picture still awaited, so white is written once per fill.
    if (thumb && thumb->sprite.texture && thumb->color.a == 0) thumb->color = Color::White();
}
