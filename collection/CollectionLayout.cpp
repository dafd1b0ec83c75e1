/*
 * Builds the collection screen's objects in code and ties them to one CollectionManager.
 * CollectionLayout adds the manager to the safe area first, then each Build function puts its part
 * under that same parent and stores references to the pieces the manager works on in the manager's
 * fields. Presses travel the other way, through listeners that hold a Ref and look up their target
 * at the moment of the press. One table of tabs supplies the tabs, their lists and the list a tab
 * opens. Later objects cover earlier ones, so the order of building matters.
 */
#include "collection/CollectionLayout.h"

#include "collection/CollectionContent.h"
#include "collection/CollectionManager.h"
#include "core/TranslationIds.h"
#include "costume/CostumeCore.h"
#include "costume/ItemCell.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/ImageLoader.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"

#include <functional>
#include <string>
#include <vector>

using namespace UiKit;

namespace CollectionScreen {

// The order is part of the contract: tab callbacks get a position in this table, and the first
// type of an entry is the list its tab opens. Each entry therefore needs at least one type.
const std::vector<ListTab>& Tabs() {
    using T = CostumeDataType;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and callbacks can call Tabs() again at a press.
    static const std::vector<ListTab> tabs = {
        {"TabTops", TranslationIds::TabTops, {T::Tops1, T::Tops2, T::Tops3}},
        {"TabBottoms", TranslationIds::TabBottoms, {T::Bottoms1, T::Bottoms2}},
        {"TabOnepiece", TranslationIds::TabDresses, {T::OnePiece1, T::OnePiece2, T::OnePiece3}},
        {"TabSocksShoes", TranslationIds::TabShoesSocks, {T::SocksShoes}},
        {"TabAccessory", TranslationIds::TabAccessories, {T::AccessoryTop, T::AccessoryLeft, T::AccessoryRight}},
        {"TabBracelet", TranslationIds::TabBracelets, {T::BraceletDouble, T::BraceletLeft, T::BraceletRight}},
        {"TabSpecial", TranslationIds::TabSpecial, {T::Special}},
    };
    return tabs;
}

int TabOf(int type) { return ListTabs::TabOf(Tabs(), type); }

}  // namespace CollectionScreen

namespace {

using namespace CollectionScreen;

// Geometry in reference-canvas pixels (origin top-left, y down), below the
// header and the donation-box icon.
constexpr float kProgressTop = 336;
// The panel ends at 336 + 124 = 460, 20 above the tabs.
constexpr float kProgressHeight = 124;
constexpr float kTabTop = 480;
constexpr float kTabWidth = 236;
constexpr float kTabHeight = 84;
constexpr float kTabGap = 12;
constexpr int kTabsPerRow = 4;
// Two rows of tabs end at 480 + 84 + 12 + 84 = 660, and the chips at 672 + 76 = 748, 20 above the
// list. A third row of tabs would run into the chips.
constexpr float kChipTop = 672;
constexpr float kChipWidth = 120;
constexpr float kChipHeight = 76;
constexpr float kChipGap = 16;
constexpr float kListTop = 768;
constexpr float kListBottom = 1752;
constexpr float kListLeft = 40;
constexpr float kListWidth = 1000;
constexpr float kCellSize = 220;
constexpr float kCellGap = 24;
// Four cells and three gaps take 4 * 220 + 3 * 24 = 952 of the list's width of 1000; a fifth
// column would not fit at this cell size.
constexpr int kColumns = 4;

constexpr Color kDim{0.2f, 0.12f, 0.1f, 0.55f};
constexpr Color kGaugeTrack = Color::Hex(0xF2D9C4);

using UiKit::CentreAt;

// x and y give the label's centre, measured from the parent's top-left corner. The text starts
// empty, for labels whose content is set later through a stored reference, and wrapping is off so
// that a long item name stays on one line.
Text& LabelAt(Transform* parent, const std::string& name, float x, float y, Vector2 size, float fontSize,
              Color color = Brown, bool bold = false) {
    auto& obj = Ui(name, parent);
    CentreAt(obj, x, y, size);
    Text& t = Label(obj, "", fontSize, color, bold);
    t.wrap = false;
    return t;
}

// The counterpart of LabelAt for fixed wording: the text comes from a translation id, so callers
// here need not keep a reference to it.
Text& TrLabelAt(Transform* parent, const std::string& name, int id, float x, float y, Vector2 size, float fontSize,
                Color color = Brown, bool bold = false) {
    auto& obj = Ui(name, parent);
    CentreAt(obj, x, y, size);
    return TrLabel(obj, id, fontSize, color, bold);
}

// A button with a translated label.
ButtonParts TrButton(Transform* parent, const std::string& name, int id, Vector2 size, Color face, Color shade,
                     ButtonSoundType sound = ButtonSoundType::buttontap) {
    ButtonParts b = MakeButton(parent, name, Tr(id), size, face, shade, sound);
    // Tr(id) above only gives the text at building time; this component keeps the id with the
    // label.
    b.label.gameObject().AddComponent<TranslateText>()._targetID = id;
    return b;
}

// Calls f on the screen's controller when the button is pressed.
void OnClick(Button& button, CollectionManager& manager, std::function<void(CollectionManager&)> f) {
    // The listener holds a Ref instead of the manager's address, so a press that finds no manager
    // does nothing.
    Ref<CollectionManager> ref = MakeRef(&manager);
    button.onClick.AddListener([ref, f = std::move(f)] {
        if (CollectionManager* m = ref.Get()) f(*m);
    });
}

// A square frame: the rarity tile with the item's thumbnail on it.
struct Frame {
    // Plain references, meant for the builder that called BuildFrame; it turns them into Refs
    // before storing them in the manager.
    Image& tile;
    Image& thumb;
};
Frame BuildFrame(Transform* parent, const std::string& name, float x, float y, float size) {
    auto& frame = Ui(name, parent);
    CentreAt(frame, x, y, {size, size});
    Image& tile = Fill(frame, Color::White(), 28);
    auto& thumb = Ui(name + "Thumb", &frame.transform());
    // The margin grows with the frame: at size 420 it is 29.4 on each side, which leaves the
    // picture a square of 361.2 with the tile visible around it.
    thumb.transform().Stretch(size * 0.07f, size * 0.07f, size * 0.07f, size * 0.07f);
    // Clear at first, so no blank square covers the tile before a picture is set.
    Image& thumbImage = Fill(thumb, Color::Clear());
    thumbImage.preserveAspect = true;
    return {tile, thumbImage};
}

// One item cell: the rarity tile, the thumbnail, the owned count and the
// (always hidden) lock mark.
GameObject& BuildCell(Transform* parent) {
    auto& cell = Ui("CollectionCell", parent);
    cell.transform().sizeDelta = {kCellSize, kCellSize};
    // White until the rarity tile arrives.
    Image& tile = Fill(cell, Color::White(), 24, true);
    // All four of the component's references are set before the cell is returned, so
    // SetCostumeInfo can be called on it at once.
    auto& content = cell.AddComponent<CollectionContent>();
    content._targetTile = MakeRef(&tile);
    ItemCell::Parts parts = ItemCell::AddParts(cell, tile, 16);
    content._targetCostume = MakeRef(&parts.thumb);
    content._countText = MakeRef(&parts.count);
    content._lockObj = parts.lock.AsRef();
    // The listener captures the component and not an item, so a press opens whatever the cell
    // holds by then, also after it has been filled anew.
    Ref<CollectionContent> ref = MakeRef(&content);
    parts.button.onClick.AddListener([ref] {
        if (CollectionContent* c = ref.Get()) c->SelectCostume();
    });
    return cell;
}

void BuildProgress(Transform* parent, CollectionManager& manager) {
    auto& panel = Ui("Progress", parent);
    // y is negated because Place counts upwards from the parent's top edge, while the constants
    // count downwards.
    panel.transform().Place({0, 1}, {kListWidth, kProgressHeight}, {kListLeft, -kProgressTop}, {0, 1});
    Fill(panel, Color{1, 1, 1, 0.88f}, 36);
    // Positions from here on are relative to the panel: 62 is half its height, so the title, gauge
    // and figure share one centre line.
    Transform* p = &panel.transform();
    TrLabelAt(p, "ProgressTitle", TranslationIds::Collected, 170, 62, {280, 70}, 36, Brown, true);

    auto& gauge = Ui("ProgressGauge", p);
    CentreAt(gauge, 530, 62, {380, 40});
    Fill(gauge, kGaugeTrack, 20);
    auto& fill = Ui("Fill", &gauge.transform());
    fill.transform().Stretch(6, 6, 6, 6);
    Image& fillImage = Fill(fill, Pink, 14);
    // The bar keeps its full size of 368 by 28 (380 by 40 less 6 on each side) and is cut off by
    // fillAmount, so progress changes one number and no geometry.
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    manager._progressGauge = MakeRef(&fillImage);

    Text& text = LabelAt(p, "ProgressText", 860, 62, {260, 70}, 36, Brown, true);
    manager._progressText = MakeRef(&text);
}

void BuildTabs(Transform* parent, CollectionManager& manager) {
    ListTabs::Layout layout;
    layout.tabSize = {kTabWidth, kTabHeight};
    layout.tabMinFontSize = 20;
    layout.chipSize = {kChipWidth, kChipHeight};
    const int tabCount = static_cast<int>(Tabs().size());
    // Each row is centred on x 540 by its own number of tabs. With seven tabs the first row is 4 *
    // 236 + 3 * 12 = 980 wide and starts with a centre at 168, y 522; the second holds three, is
    // 732 wide and starts at 292, y 618.
    layout.tabCentre = [tabCount](size_t i) {
        const int row = static_cast<int>(i) / kTabsPerRow;
        const int col = static_cast<int>(i) % kTabsPerRow;
        // The second row is taken to hold everything after the first four, so the sums are right
        // for up to eight tabs.
        const int inRow = row == 0 ? kTabsPerRow : tabCount - kTabsPerRow;
        const float rowWidth = inRow * kTabWidth + (inRow - 1) * kTabGap;
        return Vector2{540 - rowWidth / 2 + kTabWidth / 2 + col * (kTabWidth + kTabGap),
                       kTabTop + kTabHeight / 2 + row * (kTabHeight + kTabGap)};
    };
    // The number chips in one centred row.
    layout.placeRow = [](GameObject& chips, size_t lists) {
        // Three lists give 3 * 120 + 2 * 16 = 392. There must be at least one list, since lists is
        // unsigned and lists - 1 would wrap round at 0.
        const float chipsWidth = lists * kChipWidth + (lists - 1) * kChipGap;
        CentreAt(chips, 540, kChipTop + kChipHeight / 2, {chipsWidth, kChipHeight});
    };
    // Counted from the left edge of the row placed above, not from the screen: the centres are 60,
    // 196, 332 and so on.
    layout.chipCentre = [](size_t j) { return Vector2{kChipWidth / 2 + j * (kChipWidth + kChipGap), kChipHeight / 2}; };
    Ref<CollectionManager> ref = MakeRef(&manager);
    // A tab opens its first list.
    auto onTab = [ref](size_t i) {
        if (CollectionManager* m = ref.Get()) m->SwitchConstume(static_cast<int>(Tabs()[i].lists.front()));
    };
    // The value arrives as a list number already, whereas onTab first has to turn a tab's position
    // into one.
    auto onList = [ref](int list) {
        if (CollectionManager* m = ref.Get()) m->SwitchConstume(list);
    };
    // The link runs both ways: presses reach the manager through the two callbacks, and what Build
    // returns is kept by the manager as onSwitched.
    manager.onSwitched = ListTabs::Build(parent, Tabs(), layout, onTab, onList);
}

void BuildList(Transform* parent, CollectionManager& manager) {
    GameObject& content = ItemCell::BuildGrid(
        parent, "CollectionList", {kListLeft, kListTop, kListWidth, kListBottom, kCellSize, kCellGap, kColumns});
    // The manager receives a parent and a way to make cells; BuildCell runs once for each call of
    // _createObject.
    manager._contentParent = content.AsRef();
    manager._createObject = [](Transform* p) -> GameObject& { return BuildCell(p); };
}

// A full-screen dim that takes every touch, with a card in the middle.
GameObject& BuildWindow(Transform* parent, const std::string& name, Vector2 cardSize, float centreY, Transform*& card) {
    auto& window = Ui(name, parent);
    window.transform().Stretch();
    WindowLayer(window);
    Fill(window, kDim, 0, true);
    // The card is a child of the dim, so switching the window on or off takes the card and its
    // contents along.
    auto& cardObj = Ui(name + "Card", &window.transform());
    CentreAt(cardObj, 540, centreY, cardSize);
    Fill(cardObj, Panel, 56, true);
    // Handed out beside the returned window because callers need both: the window to show and
    // hide, the card as the parent of the contents.
    card = &cardObj.transform();
    // Hidden before it has contents; the callers go on adding children and storing references
    // while it is inactive.
    window.SetActive(false);
    return window;
}

void BuildViewWindow(Transform* parent, CollectionManager& manager) {
    // The card's width; w / 2 is the centre line for its contents, which are placed relative to
    // the card.
    constexpr float w = 900;
    Transform* card = nullptr;
    GameObject& window = BuildWindow(parent, "ViewWindow", {w, 1220}, 1010, card);
    manager._viewWindow = window.AsRef();

    manager._viewItemName = MakeRef(&LabelAt(card, "ViewItemName", w / 2, 84, {800, 90}, 48, Brown, true));
    Frame frame = BuildFrame(card, "ViewPicture", w / 2, 380, 420);
    // Both layers are stored, so the tile and the picture can be changed separately. The sell
    // window stores the picture alone.
    manager._viewTile = MakeRef(&frame.tile);
    manager._viewImage = MakeRef(&frame.thumb);

    TrLabelAt(card, "RarityLabel", TranslationIds::Rarity, 300, 660, {300, 64}, 36);
    manager._rareText = MakeRef(&LabelAt(card, "RareText", 580, 660, {240, 64}, 42, PinkShade, true));
    TrLabelAt(card, "OwnedLabel", TranslationIds::Owned, 300, 740, {300, 64}, 36);
    manager._haveItemCount = MakeRef(&LabelAt(card, "HaveItemCount", 580, 740, {240, 64}, 42, Brown, true));
    auto& note = Ui("NotOwnedNote", card);
    CentreAt(note, w / 2, 818, {600, 56});
    TrLabel(note, TranslationIds::NotOwned, 32, MutedShade);
    // The wording is fixed, so the manager gets the object to switch on and off instead of a Text
    // to write to.
    manager._notOwnedNote = note.AsRef();

    auto& priceIcon = Ui("BuyPriceIcon", card);
    CentreAt(priceIcon, 330, 900, {72, 72});
    SheetPicture(priceIcon, "icons", "icon_cloth");
    manager._buyText = MakeRef(&LabelAt(card, "BuyPrice", 500, 900, {260, 72}, 44, Brown, true));

    ButtonParts buy =
        TrButton(card, "BuyButton", TranslationIds::Buy, {360, 120}, Pink, PinkShade, ButtonSoundType::buttontap);
    // The pair sits evenly about the centre 450: this button spans 70 to 430 and the sell button
    // 470 to 830, 40 apart.
    CentreAt(buy.obj, w / 2 - 200, 1020, {360, 120});
    OnClick(buy.button, manager, [](CollectionManager& m) { m.BuyItem(); });
    manager._buyButton = MakeRef(&buy.button);
    ButtonParts sell = TrButton(card, "SellOpenButton", TranslationIds::Sell, {360, 120}, Mint, MintShade);
    CentreAt(sell.obj, w / 2 + 200, 1020, {360, 120});
    // Despite its name the field holds the button itself; the opening is done by the listener
    // added next.
    manager._openSellWindow = MakeRef(&sell.button);
    OnClick(sell.button, manager, [](CollectionManager& m) { m.OpenSellWindow(); });

    ButtonParts close = TrButton(card, "ViewCloseButton", TranslationIds::Close, {300, 92}, Muted, MutedShade,
                                 ButtonSoundType::buttonclose);
    CentreAt(close.obj, w / 2, 1150, {300, 92});
    close.button.backKey = true;
    OnClick(close.button, manager, [](CollectionManager& m) { m.CloseWindow(); });
}

void BuildSellWindow(Transform* parent, CollectionManager& manager) {
    constexpr float w = 820;
    Transform* card = nullptr;
    // Same centre as the view window but smaller, 820 by 1000 against 900 by 1220, so the view
    // card's edge shows dimmed around it, 40 at the sides and 110 above and below.
    GameObject& window = BuildWindow(parent, "SellWindow", {w, 1000}, 1010, card);
    manager._sellWindow = window.AsRef();

    TrLabelAt(card, "SellQuestion", TranslationIds::HowManyToSell, w / 2, 70, {740, 70}, 40, Brown, true);
    manager._sellItemName = MakeRef(&LabelAt(card, "SellItemName", w / 2, 150, {740, 70}, 38));
    Frame frame = BuildFrame(card, "SellPicture", w / 2, 340, 260);
    // The tile keeps this plain colour, as no reference to it is stored; rarity is shown by the
    // badge below instead.
    frame.tile.color = Cream;
    manager._sellImage = MakeRef(&frame.thumb);
    auto& rare = Ui("RareBadge", card);
    // The badge covers x 500 to 620 and y 202 to 258, across the top right corner of the picture,
    // which ends at x 540 and starts at y 210. It has to be built after the picture to lie on top.
    CentreAt(rare, w / 2 + 150, 230, {120, 56});
    Fill(rare, Pink, 28);
    auto& rareLabel = Ui("RareText2", &rare.transform());
    rareLabel.transform().Stretch();
    manager._rareText2 = MakeRef(&Label(rareLabel, "", 30, Color::White(), true));

    // The signs are the same in every language, so these two use MakeButton directly and carry no
    // translation id.
    ButtonParts minus = MakeButton(card, "SellMinusButton", "-", {120, 120}, Cream, PanelEdge);
    CentreAt(minus.obj, w / 2 - 200, 580, {120, 120});
    minus.label.color = Brown;
    minus.label.fontSize = 60;
    OnClick(minus.button, manager, [](CollectionManager& m) { m.SellMinusItem(); });
    // The count fills 310 to 510, between the minus button ending at 270 and the plus button
    // starting at 550.
    manager._sellCountText = MakeRef(&LabelAt(card, "SellCount", w / 2, 580, {200, 100}, 60, Brown, true));
    ButtonParts plus = MakeButton(card, "SellPlusButton", "+", {120, 120}, Cream, PanelEdge);
    CentreAt(plus.obj, w / 2 + 200, 580, {120, 120});
    plus.label.color = Brown;
    plus.label.fontSize = 60;
    OnClick(plus.button, manager, [](CollectionManager& m) { m.SellAddItem(); });

    auto& priceIcon = Ui("SellPriceIcon", card);
    CentreAt(priceIcon, 270, 720, {72, 72});
    SheetPicture(priceIcon, "icons", "icon_cloth");
    manager._sellPriceText = MakeRef(&LabelAt(card, "SellPrice", 450, 720, {260, 72}, 44, MintShade, true));

    ButtonParts sell =
        TrButton(card, "SellButton", TranslationIds::Sell, {320, 116}, Pink, PinkShade, ButtonSoundType::buttontap);
    CentreAt(sell.obj, w / 2 - 180, 880, {320, 116});
    // No amount is passed along: the listener calls SellItem on the manager, the same object the
    // minus and plus buttons call.
    OnClick(sell.button, manager, [](CollectionManager& m) { m.SellItem(); });
    // Cancelling goes back to the view window.
    ButtonParts cancel = TrButton(card, "SellCancelButton", TranslationIds::GenericCancel, {320, 116}, Muted,
                                  MutedShade, ButtonSoundType::buttonclose);
    CentreAt(cancel.obj, w / 2 + 180, 880, {320, 116});
    // Cancelling touches this window alone and does not go through the manager, so its listener
    // holds a Ref to the window.
    Ref<GameObject> windowRef = window.AsRef();
    cancel.button.onClick.AddListener([windowRef] {
        if (GameObject* win = windowRef.Get()) win->SetActive(false);
    });
}

}  // namespace

void CollectionLayout() {
    // The long-lived managers the screen needs (a copy of one that already
    // lives removes itself).
    GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    GameObject::Create("CostumeCore").AddComponent<CostumeCore>();

    auto& root = Screen("CollectionRoot");
    auto& bg = Ui("Background", &root.transform());
    bg.transform().Stretch();
    // The picture hangs on the root and not on the safe area, so it fills the whole screen while
    // the controls keep to the safe area.
    Picture(bg, "bg_collection", false);

    auto& safe = Ui("SafeArea", &root.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    Transform* s = &safe.transform();

    // Must come before the Build calls, which write their references into it; until they have run,
    // those fields are not set by this layout.
    auto& manager = safe.AddComponent<CollectionManager>();
    BuildProgress(s, manager);
    BuildTabs(s, manager);
    BuildList(s, manager);

    HomeReturnButton(s, {380, 116}, 30);

    // The windows last, so they cover the screen's controls.
    BuildViewWindow(s, manager);
    // After the view window, because it opens on top of it and both can be visible together.
    BuildSellWindow(s, manager);
}
