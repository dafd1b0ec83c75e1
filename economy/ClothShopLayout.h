#pragma once
// Builds the cloth shop (root "ClothShopCore", kept alive across scenes): a
// dimmed panel with the five packs, each with its cloth amount and a price
// button ("ClothPack0".."ClothPack4"), and a close button ("ClothShopClose").
// The panel starts hidden.
class GameObject;

namespace ClothShopLayout {
// Above the screens, below the header (so its balances stay in view) and the popups.
constexpr int SortingOrder = 90;

GameObject& Build();
}  // namespace ClothShopLayout
