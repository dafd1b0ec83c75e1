#pragma once
// One item cell of the collection: the item's thumbnail on its rarity tile and
// the owned count ("x0" for an item never drawn; collection cells show no lock
// mark). Its button opens the item in the collection's view window.
#include "core/CostumeParts.h"
#include "platform/Component.h"
#include "platform/Ref.h"

#include <string>

class GameObject;
class Image;
class Text;

class CollectionContent : public Component {
public:
    // Set by the cell's layout.
    Ref<GameObject> _lockObj;   // the lock mark (always hidden here)
    Ref<Image> _targetCostume;  // the thumbnail
    Ref<Image> _targetTile;     // the rarity tile
    Ref<Text> _countText;       // "x" and the owned count
    CostumeParts _partsData;    // the item shown

    // Fills the cell: hides the lock mark, writes the count, and asks for the
    // thumbnail (element 0 of the item's thumbnail lists) and the rarity tile.
    void SetCostumeInfo(const CostumeParts& _parts);
    // The tile address of a rarity code (see CollectionManager::RareTilePath).
    static std::string RareTilePath(const std::string& _rare);
    // Opens the item in the collection's view window.
    void SelectCostume();

    // The thumbnail stays clear until its sprite has arrived.
    void Update() override;
};
