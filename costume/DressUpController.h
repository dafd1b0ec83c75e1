#pragma once
// A simple list builder for trying out cell templates and sprite slots: it
// makes numbered placeholder cells, numbers them a second later, and
// previews a Tops3 item (with a heart effect on the character body) or the
// first Bottoms2 item on its own sprite slots. The shipped dress-up screen
// uses DressUpManaeger_Kesto instead.
//
// On its first frame it runs Init().
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/SpriteRenderer.h"

#include <functional>
#include <vector>

class GameObject;
class Text;
class Transform;

class DressUpController : public Component {
public:
    // A template: builds one object under the given parent.
    using Template = std::function<GameObject&(Transform*)>;

    Ref<GameObject> generateContent;                   // where the cells go (set by the layout)
    Ref<GameObject> parent;                            // generateContent, taken by Init()
    Template clothesItemCore;                          // the placeholder cell
    std::vector<Ref<GameObject>> clothesItemCoreList;  // the cells made, in order
    int testCount = 0;                                 // how many placeholder cells to make
    std::vector<Ref<SpriteRenderer>> CharaBodyList;    // not used
    std::vector<Ref<SpriteRenderer>> TopsCoreList;     // preview slots of a Tops3 item's pieces
    std::vector<Ref<SpriteRenderer>> BottomsCoreList;  // preview slots of a Bottoms2 item's pieces
    Template heartParticle;                            // the heart effect (an object with a ParticleSystem)
    Ref<GameObject> primeCharaBody;                    // the body the heart effect is attached to

    void Start() override;

    // parent = generateContent; makes the cells; numbers them after 1 second.
    void Init();
    // Makes placeholder cells until there are testCount, each named by its number.
    void GenerateClothesItem();
    // The same with any template, list, parent and target count.
    void GenerateColothesItemToCollection(const Template& _g, std::vector<Ref<GameObject>>& _l, Transform* _p, int _t);
    // Labels cell i with i, for as many cells as there are Tops3 items.
    void ClothesLoad();
    // Previews the Tops3 item whose number the cell's label shows (0 for an
    // object that is not one of the cells) and plays the heart effect. An
    // index past the items previews nothing; pieces beyond the slots are left out.
    void SetTop3(GameObject* _gameObject);
    // Previews the first Bottoms2 item (nothing when there is none).
    void SetBottoms2();

private:
    // The label on the first child of obj, or nullptr.
    static Text* FirstChildLabel(GameObject& obj);
};
