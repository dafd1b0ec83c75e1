/*
 * Sells fixed packs of cloth for diamonds from a panel that it shows and hides. BuyCloth checks
 * the index, the header, the balance and any running payment in that order, then hands the price
 * to the header together with a callback that adds the cloth. That callback may run at once or
 * after the backend's answer, so it carries its own copy of the amount and only a Ref to the shop.
 */
#include "economy/ClothShopCore.h"

#include "core/Saturating.h"
#include "core/TranslationIds.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "economy/CommonCore.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/UiKit.h"

#include <climits>
#include <cstdint>
#include <string>

namespace {
constexpr ClothShopCore::Pack kPacks[ClothShopCore::PackCount] = {
    {10, 500}, {50, 2500}, {120, 7200}, {250, 16250}, {450, 31500}};
// Has no cloth to give, so a caller of PackOf has to check the index itself before charging the
// price.
constexpr ClothShopCore::Pack kNoPack{100, 0};

bool IsPack(int i) { return i >= 0 && i < ClothShopCore::PackCount; }
}  // namespace

ClothShopCore::Pack ClothShopCore::PackOf(int _i) { return IsPack(_i) ? kPacks[_i] : kNoPack; }

void ClothShopCore::OpenClothShop() {
    // The labels are written on each opening, so they carry the unit text that UiKit::Tr returns
    // at that time.
    SetCountText();
    if (GameObject* shop = _shopObj.Get()) shop->SetActive(true);
}

void ClothShopCore::CloseShop() {
    if (GameObject* shop = _shopObj.Get()) shop->SetActive(false);
}

bool ClothShopCore::IsOpen() const {
    const GameObject* shop = _shopObj.Get();
    return shop && shop->activeSelf();
}

void ClothShopCore::SetCountText() {
    Log::Info("布片をセットします");
    const std::string unit = UiKit::Tr(TranslationIds::ClothUnit);
    for (int k = 0; k < PackCount; ++k)
        if (Text* label = _countText[static_cast<size_t>(k)].Get())
            label->text = std::to_string(kPacks[k].cloth) + unit;
}

void ClothShopCore::BuyCloth(int _i) {
    if (!IsPack(_i)) {
        // No pack button passes such an index; paying for no cloth would only lose diamonds.
        Log::Error("[BuyCloth] Error: no pack " + std::to_string(_i));
        return;
    }
    const Pack pack = PackOf(_i);
    CommonCore* header = CommonCore::Instance();
    if (!header) {
        Log::Error("[BuyCloth] Error: no currency header to pay with");
        return;
    }
    // Added in 64 bits so that two large balances can't overflow. Free and paid diamonds count
    // together: 100 free and 30 paid are enough for the pack at 120.
    if (static_cast<int64_t>(header->LocalDiamond()) + header->PaidDiamond() < pack.price) {
        Log::Info("ダイヤが足りません:" + std::to_string(header->TotalDiamond()) + " < " + std::to_string(pack.price));
        const std::string message =
            UiKit::Tr(TranslationIds::NotEnoughDiamonds) + "\n" + UiKit::Tr(TranslationIds::GetDiamondsInShop);
        const std::string cancel = UiKit::Tr(TranslationIds::Cancel);
        TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [message, cancel](PopupMessage& p) {
            p.Init(message);
            p.SetButtonMessage2(cancel);
        });
        return;
    }
    // Stops here quietly, before PayDiamond would log a warning about the payment already waiting.
    if (header->IsPaying()) return;  // the pack buttons are busy until the backend answers
    Log::Info("布を買います:" + std::to_string(pack.cloth) + " (" + std::to_string(pack.price) + "ダイヤ)");
    Ref<ClothShopCore> self = MakeRef(this);
    const int cloth = pack.cloth;
    // The cloth comes only once the diamonds are paid; the shop may be closed by then.
    header->PayDiamond(pack.price, [self, cloth] {
        // Runs inside the header's save batch, so the cloth is stored along with the payment. The
        // header refreshes itself after the batch, which is why nothing is refreshed here.
        PlayerDataService& data = SVC::PlayerData();
        data.Main.Coin = AddSaturated(data.Main.Coin, cloth);
        data.SavePlayerData();
        Log::Info("布" + std::to_string(cloth) + "を受け取りました");
        if (ClothShopCore* shop = self.Get()) shop->CloseShop();
    });
}
