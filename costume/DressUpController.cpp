/*
 * Makes numbered placeholder cells and previews costume items on fixed sprite slots. Start runs
 * Init, which builds the cells at once and labels them a second later; SetTop3 then reads a cell's
 * label back as the index into a fresh Tops3 query, so the label text is what links a cell to its
 * item. Item data comes from CostumeCore and the pictures go through ImageLoader; when either is
 * absent nothing is previewed.
 */
#include "costume/DressUpController.h"

#include "costume/CostumeCore.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "presentation/ImageLoader.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {
// An absent CostumeCore gives an empty list, so callers treat it like a list without items.
std::vector<CostumeParts> ItemsOf(CostumeDataType type) {
    CostumeCore* core = CostumeCore::Instance();
    return core ? core->GetCostumeParts(type, SearchType::All) : std::vector<CostumeParts>{};
}

void Preview(const CostumeParts& item, const std::vector<Ref<SpriteRenderer>>& slots) {
    ImageLoader* loader = ImageLoader::Instance();
    if (!loader) return;
    if (item.RowCount() > slots.size())
        Log::Warning("[DressUpController] " + item.UUID + " has more pieces than preview slots");
    // Piece j goes to slot j, up to the shorter of the two: an item of 3 pieces on 2 slots loads
    // pieces 0 and 1 and leaves out the third.
    const size_t n = std::min(item.RowCount(), slots.size());
    for (size_t j = 0; j < n; ++j)
        if (SpriteRenderer* slot = slots[j].Get())
            loader->LoadSpriteAsync(slot, item.SpriteBase[j], item.SpriteName[j]);
}
}  // namespace

void DressUpController::Start() { Init(); }

void DressUpController::Init() {
    parent = generateContent;
    GenerateClothesItem();
    // Labelling must come after the cells are made, because ClothesLoad only walks
    // clothesItemCoreList.
    Invoke("ClothesLoad", 1.0, [this] { ClothesLoad(); });
    Log::Info("Inti end");
}

void DressUpController::GenerateClothesItem() {
    GameObject* p = parent.Get();
    GenerateColothesItemToCollection(clothesItemCore, clothesItemCoreList, p ? &p->transform() : nullptr, testCount);
}

void DressUpController::GenerateColothesItemToCollection(const Template& _g, std::vector<Ref<GameObject>>& _l,
                                                         Transform* _p, int _t) {
    if (!_g) return;
    // Counts the cells already in the list, so a repeated call adds only the missing ones: with 3
    // cells and a target of 5 it makes those named 3 and 4. The cast keeps the comparison signed,
    // so a negative target makes none.
    while (static_cast<int>(_l.size()) < _t) {
        GameObject& cell = _g(_p);
        cell.transform().localPosition = {};
        cell.transform().localEulerAngles = {};
        cell.name = std::to_string(_l.size());
        _l.push_back(cell.AsRef());
    }
}

Text* DressUpController::FirstChildLabel(GameObject& obj) {
    Transform* child = obj.transform().GetChild(0);
    return child ? child->gameObject().GetComponent<Text>() : nullptr;
}

void DressUpController::ClothesLoad() {
    const std::vector<CostumeParts> items = ItemsOf(CostumeDataType::Tops3);
    const size_t n = std::min(items.size(), clothesItemCoreList.size());
    for (size_t i = 0; i < n; ++i) {
        GameObject* cell = clothesItemCoreList[i].Get();
        // A cell that is gone is skipped without shifting the numbers of the cells after it.
        if (!cell) continue;
        if (Text* label = FirstChildLabel(*cell)) label->text = std::to_string(i);
    }
}

void DressUpController::SetTop3(GameObject* _gameObject) {
    size_t index = 0;
    const bool isCell = _gameObject && std::any_of(clothesItemCoreList.begin(), clothesItemCoreList.end(),
                                                   [&](const Ref<GameObject>& c) { return c.Get() == _gameObject; });
    if (isCell) {
        Text* label = FirstChildLabel(*_gameObject);
        const std::string text = label ? label->text : "";
        int parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole label must be a non-negative number: "12" passes, while "", "12a" and "-1" are
        // refused, as is a value too large for an int.
        if (error != std::errc() || end != text.data() + text.size() || parsed < 0) {
            Log::Warning("[DressUpController] the cell's label is no number: \"" + text + "\"");
            return;
        }
        index = static_cast<size_t>(parsed);
    }
    const std::vector<CostumeParts> items = ItemsOf(CostumeDataType::Tops3);
    if (index >= items.size()) {
        Log::Warning("[DressUpController] no Tops3 item " + std::to_string(index));
        return;
    }
    Preview(items[index], TopsCoreList);

    GameObject* body = primeCharaBody.Get();
    // The heart is optional; by this point the item itself has already been handed to Preview.
    if (!heartParticle || !body) return;
    GameObject& heart = heartParticle(&body->transform());
    heart.transform().localPosition = {};
    heart.transform().localEulerAngles = {};
    auto* effect = heart.GetComponent<ParticleSystem>();
    // Nothing here starts the effect, so a heart that is not already playing, or has no
    // ParticleSystem, is removed instead of staying attached to the body.
    if (!effect || !effect->isPlaying()) GameObject::Destroy(&heart);
}

void DressUpController::SetBottoms2() {
    const std::vector<CostumeParts> items = ItemsOf(CostumeDataType::Bottoms2);
    if (items.empty()) {
        Log::Warning("[DressUpController] no Bottoms2 item");
        return;
    }
    Preview(items.front(), BottomsCoreList);
}
