/*
 * Assembles the shop's object tree in code and connects it to a ClothShopCore on the root. The
 * root holds a safe area, which holds the dimmed panel, which holds the card with its title, hint,
 * pack rows and close button. Prices come from PackOf, the same table BuyCloth charges from, while
 * the amount labels stay blank until the shop is opened. Button handlers go through a Ref, so a
 * press after the shop is gone does nothing.
 */
#include "economy/ClothShopLayout.h"

#include "core/TranslationIds.h"
#include "economy/BusyWhilePaying.h"

#include "economy/ClothShopCore.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"

#include <string>

using namespace UiKit;

namespace {

constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1260;
constexpr float kRowTop = 250;
constexpr float kRowHeight = 150;
constexpr float kRowGap = 20;
constexpr Color kDim{0.2f, 0.12f, 0.1f, 0.55f};

using UiKit::CentreAt;
}  // namespace

namespace ClothShopLayout {

GameObject& Build() {
    return GameObject::Instantiate([]() -> GameObject& {
        auto& root = Screen("ClothShopCore", SortingOrder);
        auto& shop = root.AddComponent<ClothShopCore>();
        Ref<ClothShopCore> self = MakeRef(&shop);

        auto& safe = Ui("SafeArea", &root.transform());
        safe.transform().Stretch();
        safe.AddComponent<SafeAreaUI>();

        auto& panel = Ui("ClothShop", &safe.transform());
        panel.transform().Stretch();
        Fill(panel, kDim, 0, true);
        // The panel, and not the root, is what opening and closing switch, so the root with its
        // ClothShopCore stays active while the shop is hidden.
        shop._shopObj = panel.AsRef();

        auto& card = Ui("ClothShopCard", &panel.transform());
        CentreAt(card, 540, 1040, {kCardWidth, kCardHeight});
        Fill(card, Panel, 56, true);
        Transform* c = &card.transform();

        auto& title = Ui("ClothShopTitle", c);
        CentreAt(title, kCardWidth / 2, 80, {800, 90});
        TrLabel(title, TranslationIds::BuyCloth, 52, Brown, true);
        auto& hint = Ui("ClothShopHint", c);
        CentreAt(hint, kCardWidth / 2, 160, {800, 60});
        TrLabel(hint, TranslationIds::ShopHint, 34, MutedShade);

        for (int k = 0; k < ClothShopCore::PackCount; ++k) {
            const ClothShopCore::Pack pack = ClothShopCore::PackOf(k);
            // Row centres are 170 apart: 325 for the first and 1005 for the fifth. The fifth row
            // ends at 1080 and the close button starts at 1120, so another row or a taller one
            // needs a higher card.
            const float y = kRowTop + kRowHeight / 2 + k * (kRowHeight + kRowGap);
            auto& row = Ui("Pack" + std::to_string(k), c);
            CentreAt(row, kCardWidth / 2, y, {kCardWidth - 80, kRowHeight});
            Fill(row, Cream, 40);
            auto& icon = Ui("Icon", &row.transform());
            CentreAt(icon, 80, kRowHeight / 2, {96, 96});
            SheetPicture(icon, "icons", "icon_cloth");
            auto& amount = Ui("Amount", &row.transform());
            CentreAt(amount, 300, kRowHeight / 2, {300, 80});
            Text& amountText = Label(amount, "", 42, Brown, true);
            amountText.wrap = false;
            // Slot k must belong to pack k, since SetCountText pairs labels and packs by index.
            shop._countText[static_cast<size_t>(k)] = MakeRef(&amountText);

            // The price button: a diamond and the price.
            ButtonParts buy =
                PinkButton(&row.transform(), "ClothPack" + std::to_string(k), std::to_string(pack.price), {280, 110});
            // The row is 820 wide, so the centre lies at 650 and the right edge at 790, which
            // leaves 30 free.
            CentreAt(buy.obj, kCardWidth - 80 - 170, kRowHeight / 2, {280, 110});
            // The left inset of 80 keeps the price clear of the diamond, which is centred at 60 on
            // the button face.
            buy.label.transform().Stretch(80, 0, 20, 0);
            auto& diamond = Ui("Diamond", &buy.face.transform());
            CentreAt(diamond, 60, 51, {64, 64});
            SheetPicture(diamond, "icons", "icon_diamond");
            // Has to sit on the button's own object, because BusyWhilePaying looks up the Button
            // there and does nothing without one.
            buy.obj.AddComponent<BusyWhilePaying>();
            // k is captured by value, so each button keeps its own pack index after the loop has
            // moved on.
            buy.button.onClick.AddListener([self, k] {
                if (ClothShopCore* s = self.Get()) s->BuyCloth(k);
            });
        }

        ButtonParts close =
            MakeButton(c, "ClothShopClose", "", {320, 100}, Muted, MutedShade, ButtonSoundType::buttonclose);
        CentreAt(close.obj, kCardWidth / 2, kCardHeight - 90, {320, 100});
        close.label.gameObject().AddComponent<TranslateText>()._targetID = TranslationIds::Close;
        close.button.onClick.AddListener([self] {
            if (ClothShopCore* s = self.Get()) s->CloseShop();
        });

        // Hidden last, once everything is attached; OpenClothShop fills the labels before it shows
        // the panel.
        panel.SetActive(false);
        return root;
    });
}

}  // namespace ClothShopLayout
