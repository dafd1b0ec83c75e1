/*
 * Drives a screen that lists costume items and lets the player buy and sell copies of them.
 * SwitchConstume queries one list, writes the owned share and rebuilds the cells. ViewItem copies
 * an item into targetparts and sets buyValue, and the sell and buy methods work from these two, so
 * it has to run before them. A completed sale or purchase saves, refreshes the header, closes the
 * windows and goes back through SwitchConstume, so the cells are built from the new counts. Widget
 * references are checked before use, and a missing one just skips its part of the display.
 */
#include "collection/CollectionManager.h"

#include "core/Saturating.h"
#include "core/TranslationIds.h"

#include "collection/CollectionContent.h"
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "costume/CostumeCore.h"
#include "core/CostumeRules.h"
#include "core/NumberFormat.h"
#include "platform/SaveStore.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CurrencyHeader.h"
#include "presentation/ImageLoader.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/UiKit.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// One table feeds BuyPrice, RareTilePath and RarityOrder, so adding or moving a row also changes
// which tile names are accepted and the order of the cells.
struct PriceRow {
    const char* rare;
    int buy;
};
// Buy prices by rarity, in the order the cells show the rarities.
constexpr PriceRow kPrices[] = {{"N", 2000}, {"R", 6000}, {"SR", 15000}, {"PN", 20000}, {"PR", 60000}, {"PSR", 150000}};
constexpr int kUnlistedPrice = 100;

// Empties the picture first, so the previous item's image can't show while the new one loads or
// when the item has no thumbnail. The colour stays clear until Update finds a texture on the
// sprite and turns it white.
void LoadThumb(Image* image, const CostumeParts& parts) {
    if (!image) return;
    image->sprite = Sprite{};
    image->color = Color::Clear();
    if (parts.ThumbBase.empty() || parts.ThumbName.empty()) return;
    if (ImageLoader* loader = ImageLoader::Instance())
        loader->LoadImageAsync(image, parts.ThumbBase[0], parts.ThumbName[0]);
    else
        Log::Warning("[Collection] no image loader for the picture of " + parts.UUID);
}

void RefreshHeader() {
    if (CurrencyHeader* header = CurrencyHeader::Current())
        header->ReflashHeader();
    else
        Log::Warning("[Collection] no header to refresh");
}

}  // namespace

int CollectionManager::BuyPrice(const std::string& _rare) {
    for (const PriceRow& row : kPrices)
        if (_rare == row.rare) return row.buy;
    return kUnlistedPrice;
}

// The code goes into the address only when the table has it, so "PR" gives "PR_Back" and an
// unknown code can't produce an address of its own.
std::string CollectionManager::RareTilePath(const std::string& _rare) {
    Log::Info("Rare:" + _rare);
    for (const PriceRow& row : kPrices)
        if (_rare == row.rare) return _rare + "_Back";
    return "N_Back";
}

const std::vector<std::string>& CollectionManager::RarityOrder() {
    static const std::vector<std::string> order = [] {
        std::vector<std::string> codes;
        for (const PriceRow& row : kPrices) codes.emplace_back(row.rare);
        return codes;
    }();
    return order;
}

std::vector<CostumeParts> CollectionManager::OrderedItems(const std::vector<CostumeParts>& all) {
    std::vector<CostumeParts> ordered;
    // The rarity loop is the outer one, which groups the cells and keeps list order inside a
    // group: R1, N1, R2 comes out as N1, R1, R2.
    for (const std::string& rare : RarityOrder())
        for (const CostumeParts& item : all)
            if (item.Rare == rare) ordered.push_back(item);
    return ordered;
}

float CollectionManager::Share(size_t owned, size_t total) {
    // A list without items has nothing left to collect: an empty gauge, "0%".
    if (total == 0) return 0;
    // Both counts become floats before the division; whole-number division would give 0 for a list
    // that is only partly owned.
    return static_cast<float>(owned) / static_cast<float>(total);
}

std::string CollectionManager::ProgressText(size_t owned, size_t total) {
    // Rounds to the nearest whole percent, halves upward: 1 of 8 is 12.5 and shows as 13%.
    const float percent = Share(owned, total) * 100.0f;
    return NumberFormat::N0(std::llround(percent)) + "%\u3000(" + std::to_string(owned) + "/" + std::to_string(total) +
           ")";
}

void CollectionManager::Awake() { main = MakeRef(this); }

void CollectionManager::OnDestroy() {
    if (main.Get() == this) main.Reset();
}

void CollectionManager::Start() {
    SwitchConstume(static_cast<int>(FirstList));
    setTypeNumber = static_cast<int>(FirstList);
}

// Reveals the pictures that LoadThumb left clear, once a texture is there. After that the alpha
// test fails, so the colour isn't written again every frame.
void CollectionManager::Update() {
    for (Image* picture : {_viewImage.Get(), _sellImage.Get()})
        if (picture && picture->sprite.texture && picture->color.a == 0) picture->color = Color::White();
}

// Also serves as the refresh after a sale or purchase. A number without a name skips the queries
// and leaves both vectors empty, so the text reads 0% (0/0) and the old cells go.
void CollectionManager::SwitchConstume(int _typeNum) {
    setTypeNumber = _typeNum;
    const auto type = static_cast<CostumeDataType>(_typeNum);
    const std::string name = CostumeDataTypeName(type);
    Log::Info("コレクションを表示します:" + (name.empty() ? std::to_string(_typeNum) : name));

    std::vector<CostumeParts> owned;
    std::vector<CostumeParts> all;
    if (!name.empty()) {
        if (CostumeCore* core = CostumeCore::Instance()) {
            owned = core->GetCostumeParts(type, SearchType::Unlock);
            all = core->GetCostumeParts(type, SearchType::All);
        } else {
            Log::Error("[Collection] no CostumeCore: the list stays empty");
        }
    }

    if (Image* gauge = _progressGauge.Get()) gauge->fillAmount = Share(owned.size(), all.size());
    if (Text* progress = _progressText.Get()) progress->text = ProgressText(owned.size(), all.size());

    if (GameObject* parent = _contentParent.Get()) {
        for (Transform* cell : parent->transform().Children()) GameObject::Destroy(&cell->gameObject());
        if (_createObject) {
            for (const CostumeParts& item : OrderedItems(all)) {
                GameObject& cell = _createObject(&parent->transform());
                cell.name = item.UUID;
                cell.transform().localScale = {1, 1, 1};
                if (auto* content = cell.GetComponent<CollectionContent>()) content->SetCostumeInfo(item);
            }
        }
    }
    // Comes last, so a listener finds the new cells and share in place.
    if (onSwitched) onSwitched(_typeNum);
}

void CollectionManager::ViewItem(const CostumeParts& _parts) {
    Log::Info("アイテムを表示します:" + _parts.UUID);
    // A copy, so it outlives the cells, which a rebuild destroys. ForSale, called below, reads it,
    // so it must be set first.
    targetparts = _parts;
    if (GameObject* window = _viewWindow.Get()) window->SetActive(true);
    if (Text* t = _viewItemName.Get()) t->text = _parts.CostumeName;
    if (Text* t = _sellItemName.Get()) t->text = _parts.CostumeName;
    if (Text* t = _rareText.Get()) t->text = _parts.Rare;
    if (Text* t = _rareText2.Get()) t->text = _parts.Rare;
    // Has to come before the price text, which prints buyValue; the sell window later takes its
    // tenth from the same value.
    SetBuyValue(_parts.Rare);
    if (Text* t = _buyText.Get()) t->text = "-" + std::to_string(buyValue);
    LoadThumb(_viewImage.Get(), _parts);
    LoadThumb(_sellImage.Get(), _parts);
    if (Image* tile = _viewTile.Get()) {
        // A tile that cannot load stays empty rather than showing the last item's rarity.
        Ref<Image> ref = _viewTile;
        TavloExtensions::SetTextureAsync(tile, RareTilePath(_parts.Rare), nullptr, [ref](const std::string&) {
            if (Image* img = ref.Get()) img->sprite = Sprite{};
        });
    }
    if (Text* t = _haveItemCount.Get()) t->text = std::to_string(_parts.Count);
    if (Button* sell = _openSellWindow.Get()) sell->interactable = _parts.Count > 0;
    if (Button* buy = _buyButton.Get()) buy->interactable = ForSale();
    if (GameObject* note = _notOwnedNote.Get()) note->SetActive(_parts.Count <= 0);
}

void CollectionManager::SetBuyValue(const std::string& _rare) { buyValue = BuyPrice(_rare); }

void CollectionManager::CloseWindow() {
    if (GameObject* window = _viewWindow.Get()) window->SetActive(false);
    if (GameObject* window = _sellWindow.Get()) window->SetActive(false);
}

void CollectionManager::OpenSellWindow() {
    if (targetparts.Count <= 0) {
        Log::Warning("[Collection] nothing to sell: " + targetparts.UUID);
        return;
    }
    sellCount = 1;
    UpdateSellPrice();
    if (GameObject* window = _sellWindow.Get()) window->SetActive(true);
}

// The price per copy is rounded down before it is multiplied, and the product is taken in 64 bits:
// 3 SR copies show 3 x 1500 = +4500, while 143166 PSR copies at 15000 would already exceed a
// 32-bit int.
void CollectionManager::UpdateSellPrice() {
    if (Text* t = _sellPriceText.Get())
        t->text = "+" + std::to_string(static_cast<int64_t>(sellCount) * SellPrice(buyValue));
    if (Text* t = _sellCountText.Get()) t->text = std::to_string(sellCount);
}

void CollectionManager::SellAddItem() {
    if (sellCount < targetparts.Count) ++sellCount;
    UpdateSellPrice();
}

void CollectionManager::SellMinusItem() {
    if (sellCount > 1) --sellCount;
    UpdateSellPrice();
}

void CollectionManager::SellItem() {
    if (sellCount < 1 || sellCount > targetparts.Count) {
        Log::Error("[SellItem] Error: cannot sell " + std::to_string(sellCount) + " of " + targetparts.UUID +
                   " (owned " + std::to_string(targetparts.Count) + ")");
        return;
    }
    // Same formula as UpdateSellPrice, so the cloth paid matches the figure shown.
    const int64_t gain = static_cast<int64_t>(sellCount) * SellPrice(buyValue);
    Log::Info("アイテムを売ります:" + targetparts.UUID + " x" + std::to_string(sellCount) + " +" +
              std::to_string(gain));
    PlayerDataService& data = SVC::PlayerData();
    {
        // The cloth and the smaller count are stored together.
        SaveBatch batch(Platform::Save());
        data.Main.Coin = AddSaturated(data.Main.Coin, gain);
        targetparts.Count -= sellCount;
        targetparts.SaveCount();
        data.SavePlayerData();
    }
    RefreshHeader();
    CloseWindow();
    SwitchConstume(setTypeNumber);
}

// The list an item belongs to is worked out from its UUID and compared with the list on show, so
// the answer depends on both targetparts and setTypeNumber.
bool CollectionManager::ForSale() const {
    return CostumeRules::TransUUIDToDataType(targetparts.UUID) == static_cast<CostumeDataType>(setTypeNumber);
}

void CollectionManager::BuyItem() {
    if (!ForSale()) {
        // Owners of an older prize of these lists keep and may sell it; nobody buys a new one.
        Log::Warning("[BuyItem] " + targetparts.UUID + " cannot be worn and is not for sale");
        return;
    }
    PlayerDataService& data = SVC::PlayerData();
    // Having exactly the price is enough: 2000 cloth buys an N item and leaves 0.
    if (data.Main.Coin < buyValue) {
        Log::Info("布が足りません:" + std::to_string(data.Main.Coin) + " < " + std::to_string(buyValue));
        const std::string text = UiKit::Tr(TranslationIds::NotEnoughCloth);
        TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [text](PopupMessage& p) { p.Init(text); });
        return;
    }
    // Adding one to INT_MAX would overflow, so this is refused before any cloth is taken.
    if (targetparts.Count == INT_MAX) {
        Log::Error("[BuyItem] Error: no room for another " + targetparts.UUID);
        return;
    }
    Log::Info("アイテムを買います:" + targetparts.UUID + " -" + std::to_string(buyValue));
    {
        // The new copy and the cloth it cost are stored together.
        SaveBatch batch(Platform::Save());
        targetparts.Count += 1;
        targetparts.SaveCount();
        data.Main.Coin -= buyValue;
        data.SavePlayerData();
    }
    RefreshHeader();
    CloseWindow();
    SwitchConstume(setTypeNumber);
}

std::vector<GameObject*> CollectionManager::Cells() const {
    std::vector<GameObject*> cells;
    if (GameObject* parent = _contentParent.Get())
        for (Transform* t : parent->transform().Children())
            if (!t->gameObject().IsDestroyed()) cells.push_back(&t->gameObject());
    return cells;
}
