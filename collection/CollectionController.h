#pragma once
// A simple list builder for laying out a grid: on creation it fills `parent`
// with `count` numbered placeholder cells made from `clothesCore` (named
// "0", "1", ...). The collection screen itself builds its cells through
// CollectionManager.
#include "platform/Component.h"
#include "platform/Ref.h"

#include <functional>
#include <vector>

class GameObject;
class Transform;

class CollectionController : public Component {
public:
    // Set by the layout.
    std::function<GameObject&(Transform*)> clothesCore;  // builds one cell under the given parent
    Ref<GameObject> parent;                              // where the cells go
    std::vector<Ref<GameObject>> clothescoreList;        // the cells made so far
    int count = 20;                                      // how many cells

    void Awake() override;
    // Makes cells until the list holds `count` (cells already made stay).
    void Generate();
};
