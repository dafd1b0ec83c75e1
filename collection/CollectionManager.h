#pragma once
// The collection screen's controller. It shows every item of one costume list,
// owned or not, grouped by rarity ("N", "R", "SR", "PN", "PR", "PSR"; an item
// of another code gets no cell but still counts in the share), with the
// owned share of the list as a gauge and a text ("25%　(3/12)").
//
// Touching a cell opens the view window on the item: picture, name, rarity,
// owned count and its buy price. Buying adds one copy for the price of its
// rarity; selling (from the sell window, opened only for an owned item) takes
// any number of owned copies for a tenth of that price each. Both store the
// owned count and the cloth at once, refresh the header, close the windows
// and rebuild the list from fresh queries.
//
// On its first frame it opens the Tops1 list.
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "platform/Component.h"
#include "platform/Ref.h"

#include <functional>
#include <string>
#include <vector>

class Button;
class GameObject;
class Image;
class Text;
class Transform;

class CollectionManager : public Component {
public:
    // The screen's controller (empty once it is gone).
    static inline Ref<CollectionManager> main;

    // The list shown when the screen opens.
    static constexpr CostumeDataType FirstList = CostumeDataType::Tops1;

    // Set by the layout.
    Ref<GameObject> _contentParent;  // parent of the cells
    // Builds one cell (carrying a CollectionContent) under the given parent.
    std::function<GameObject&(Transform*)> _createObject;
    Ref<GameObject> _viewWindow;
    Ref<GameObject> _sellWindow;
    Ref<Image> _progressGauge;  // fill amount = owned share
    Ref<Image> _viewImage;
    Ref<Image> _sellImage;
    Ref<Text> _progressText;
    Ref<Text> _viewItemName;
    Ref<Text> _haveItemCount;
    Ref<Text> _buyText;
    Ref<Text> _sellItemName;
    Ref<Text> _sellCountText;
    Ref<Text> _sellPriceText;
    Ref<Text> _rareText;
    Ref<Text> _rareText2;
    Ref<Button> _openSellWindow;
    Ref<Button> _buyButton;         // (optional)
    Ref<Image> _viewTile;           // rarity tile behind the view's picture (optional)
    Ref<GameObject> _notOwnedNote;  // "not owned yet", shown for an item with no copy (optional)

    int setTypeNumber = 0;     // the list shown (a CostumeDataType value)
    CostumeParts targetparts;  // the item in the view window
    int sellCount = 1;         // copies to sell
    int buyValue = 100;        // buy price of targetparts

    // Tells the screen which list is shown (the tab strip highlights it).
    std::function<void(int)> onSwitched;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The windows' pictures stay clear until their sprites have arrived.
    void Update() override;

    // Shows list _typeNum (a number that names no list shows an empty list):
    // the owned share, then the cells rebuilt from a fresh query.
    void SwitchConstume(int _typeNum);
    // Opens the view window on _parts.
    void ViewItem(const CostumeParts& _parts);
    // buyValue = the buy price of rarity _rare.
    void SetBuyValue(const std::string& _rare);
    // Hides both windows.
    void CloseWindow();
    // Starts the sell window at one copy and shows it; nothing for an item not owned.
    void OpenSellWindow();
    // Writes the copies to sell and the cloth they give.
    void UpdateSellPrice();
    // One more copy to sell, up to the owned count.
    void SellAddItem();
    // One copy less to sell, down to one.
    void SellMinusItem();
    // Sells sellCount copies of targetparts. A count outside 1..owned (the
    // counts changed under the window) sells nothing.
    void SellItem();
    // Buys one copy of targetparts, or says the cloth is not enough. An item the
    // character cannot wear (its UUID leads to another list) is not for sale.
    void BuyItem();
    // Whether targetparts, an item of the list shown, is for sale.
    bool ForSale() const;

    // The rules of the price table, by rarity code: the buy price (100 for a
    // code not in the table), the price one sold copy gives (a tenth, rounded
    // down), and the tile picture address ("N_Back" for a code not in it).
    static int BuyPrice(const std::string& _rare);
    static int SellPrice(int _buyValue) { return _buyValue / 10; }
    static std::string RareTilePath(const std::string& _rare);
    // The rarity codes in the order the cells show them.
    static const std::vector<std::string>& RarityOrder();
    // The items that get a cell, in order: grouped by RarityOrder(), each
    // group in list order; other codes left out.
    static std::vector<CostumeParts> OrderedItems(const std::vector<CostumeParts>& all);
    // The owned share (0 for a list without items) and its text:
    // the percentage ("N0"), "%　(", owned, "/", total, ")".
    static float Share(size_t owned, size_t total);
    static std::string ProgressText(size_t owned, size_t total);

    // The cells now under the content parent, in order.
    std::vector<GameObject*> Cells() const;
};
