#pragma once
// The tabs over an item list, one per outfit slot, with number chips for a
// slot that has several lists. The tab and chip colours show the list open
// now. The collection and dress-up screens both use it; each places the tabs
// and chips its own way.
#include "core/CostumeDataType.h"
#include "platform/Math.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class GameObject;
class Transform;

// One tab: its object name, its label, and the lists it opens, in the order
// of its number chips.
struct ListTab {
    std::string name;
    int labelId;
    std::vector<CostumeDataType> lists;
};

class ListTabs {
public:
    struct Layout {
        Vector2 tabSize;
        float tabMinFontSize;
        Vector2 chipSize;
        // The centre of tab i, from the parent's top-left corner.
        std::function<Vector2(size_t i)> tabCentre;
        // Places the object that holds the chips of a tab with `lists` lists.
        std::function<void(GameObject& row, size_t lists)> placeRow;
        // The centre of chip j, from the row's top-left corner.
        std::function<Vector2(size_t j)> chipCentre;
    };

    // The tab that holds list type, or -1.
    static int TabOf(const std::vector<ListTab>& tabs, int type);

    // Builds the tabs (named after each tab) and the chips (in "<tab>Lists",
    // each named after its list) under parent. onTab gets the index of the
    // tab pressed, onList the list of the chip pressed. Answers what shows
    // list type as the open one.
    static std::function<void(int type)> Build(Transform* parent, const std::vector<ListTab>& tabs,
                                               const Layout& layout, std::function<void(size_t tab)> onTab,
                                               std::function<void(int list)> onList);
};
