#pragma once
// The dress-up screen's controller. The player picks one of the costume lists
// and sees the items of it she owns, rarest last ("N", "R", "SR", "PN", "PR",
// "PSR"); touching an item's cell puts it on the character, shows its name and
// sparkles at every changed part of her.
//
// On its first frame it opens the Tops3 list, stands the character in her
// dress-up pose and hooks itself to the character for the item's name and
// the sparkle points; then it moves the tutorial on when the tutorial waits
// for this screen to be entered. Every frame it plays at most one queued
// sparkle, so the sparkles of one change burst on consecutive frames.
//
// The list keeps no state of its own: every switch rebuilds the cells from a
// fresh query, so counts changed on other screens show on the next switch.
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <functional>
#include <string>
#include <vector>

class GameObject;
class MyCharaManager;
class ParticleSystem;
class Text;
class Transform;

class DressUpManaeger_Kesto : public Component {
public:
    // The screen's controller (empty once it is gone).
    static inline Ref<DressUpManaeger_Kesto> main;

    // The tutorial steps this screen moves on: entering it, switching the
    // list, and putting an item on.
    static constexpr int TutorialEnterStep = 14;
    static constexpr int TutorialSwitchStep = 15;
    static constexpr int TutorialSelectStep = 16;

    // The rarity codes in the order the list shows them; other codes are not listed.
    static const std::vector<std::string>& RarityOrder();

    // Set by the layout.
    Ref<GameObject> _contentParent;  // parent of the item cells
    // Builds one item cell (carrying a CostumeContent) under the given parent.
    std::function<GameObject&(Transform*)> _createObject;
    Ref<ParticleSystem> _costumeEffect;   // the sparkle
    std::vector<Vector3> effectPlaylist;  // queued sparkle positions, world units
    Ref<Text> _costumeName;               // name of the last item put on
    Ref<GameObject> _namePlate;           // shown once a name is there (optional)

    // The list open now (-1 before the first switch).
    int currentType = -1;
    // Tells the screen which list is open (the tab strip highlights it).
    std::function<void(int)> onSwitched;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Rebuilds the item list for the costume list _typeNum (a CostumeDataType
    // value; a number that names no list shows an empty list).
    void SwitchConstume(int _typeNum);
    // Queues a sparkle at a world position.
    void PlayEffect(Vector3 _targetPos);
    // Plays the first queued sparkle, if any.
    void PlayEffectList();
    // Shows the name of the item put on.
    void SetCostumeName(const std::string& _name);

    // The items that get a cell, in list order: owned ones only, grouped by
    // rarity in RarityOrder() and in their given order within a group.
    static std::vector<CostumeParts> ListedItems(const std::vector<CostumeParts>& items);

    // The item cells now under the content parent, in order.
    std::vector<GameObject*> Cells() const;

private:
    // Moves the tutorial on when it waits at step.
    static void AdvanceTutorialAt(int step);

    // The character whose name and sparkle hooks lead here.
    Ref<MyCharaManager> hookedChara_;
};
