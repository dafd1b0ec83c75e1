#pragma once
// One item cell of the dress-up list: the item's thumbnail, its owned count
// ("x2") and a lock mark for an item not owned. Its button puts the item on.
#include "core/CostumeParts.h"
#include "platform/Component.h"
#include "platform/Ref.h"

#include <string>

class GameObject;
class Image;
class Text;

class CostumeContent : public Component {
public:
    // Set by the cell's layout.
    Ref<GameObject> _lockObj;   // the lock mark
    Ref<Image> _targetCostume;  // the thumbnail
    Ref<Text> _countText;       // "x" and the owned count
    CostumeParts _partsData;    // the item shown
    Ref<Image> _rareBack;       // the rarity tile behind the thumbnail (optional)

    // Fills the cell with the item: lock mark only when not owned, the count,
    // the rarity tile ("N_Back" for a code without one) and the thumbnail
    // (element 0 of the item's thumbnail lists), which arrives from the image
    // loader.
    void SetCostumeInfo(const CostumeParts& _parts);
    // Puts the item on the character (the wardrobe's slot rules, stored at
    // once), then moves the tutorial on when it waits for an item to be chosen.
    void SelectCostume();

    // The thumbnail stays clear until its sprite has arrived.
    void Update() override;

    // The picture address of the rarity tile of a rarity code.
    static std::string RareBackOf(const std::string& rare);
};
