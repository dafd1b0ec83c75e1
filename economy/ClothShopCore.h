#pragma once
// The cloth shop: five packs that turn diamonds into cloth, the bigger packs
// giving more cloth per diamond (50, 50, 60, 65, 70). The currency header's
// cloth "+" opens it; each pack button buys its pack. Payment goes through
// the header's diamond payment, so paid diamonds are spent before free ones.
//
// A scene singleton: the first shop survives every scene change, like the
// header; a copy in a later scene destroys its whole object. Main thread only.
#include "core/SceneSingleton.h"
#include "platform/Ref.h"

#include <array>

class GameObject;
class Text;

class ClothShopCore : public SceneSingleton<ClothShopCore> {
public:
    static constexpr int PackCount = 5;

    struct Pack {
        int price;  // diamonds
        int cloth;
    };
    // The pack of index _i; outside 0..4 a pack of price 100 and no cloth,
    // which BuyCloth refuses to sell.
    static Pack PackOf(int _i);

    // Set by the layout.
    Ref<GameObject> _shopObj;                     // the panel, shown while the shop is open
    std::array<Ref<Text>, PackCount> _countText;  // each pack's cloth amount

    // Writes the pack labels, then shows the panel.
    void OpenClothShop();
    // Hides the panel.
    void CloseShop();
    // Each pack's cloth in plain digits followed by the cloth unit text.
    void SetCountText();
    // Buys pack _i: with too few diamonds a popup says so and nothing changes
    // (the shop stays open); else the price is paid, the cloth added and
    // saved, the header refreshed and the shop closed. An index that names
    // no pack buys nothing.
    void BuyCloth(int _i);

    bool IsOpen() const;
};
