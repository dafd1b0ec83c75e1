/*
 * Builds the dress-up screen's objects and wires them to their controller. DressUpLayout first
 * creates the long-lived managers and the character, then the DressUpManaeger_Kesto, and fills the
 * controller's fields with the labels, the list content and the cell factory as it builds them.
 * The rest runs later through callbacks: a tab or chip press calls SwitchConstume, which has
 * BuildCell make one cell per listed item and reports the open list back to the tab strip through
 * onSwitched.
 */
#include "costume/DressUpLayout.h"

#include "core/TranslationIds.h"
#include "costume/CharaLayout.h"
#include "costume/CostumeContent.h"
#include "costume/CostumeCore.h"
#include "costume/ItemCell.h"
#include "costume/DressUpManaeger_Kesto.h"
#include "costume/MyCharaManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/ImageLoader.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/UiKit.h"

#include <string>
#include <vector>

using namespace UiKit;

namespace DressUpScreen {

const std::vector<ListTab>& Tabs() {
    using T = CostumeDataType;
    // The position in this table is the tab index used by TabCentre and TutorialTab, so a tab
    // inserted before TabBottoms (index 1) would move the tutorial's target. Every tab needs at
    // least one list, because ListToOpen falls back to the first.
    static const std::vector<ListTab> tabs = {
        {"TabTops", TranslationIds::TabTops, {T::Tops1, T::Tops2, T::Tops3}},
        {"TabBottoms", TranslationIds::TabBottoms, {T::Bottoms1, T::Bottoms2}},
        {"TabOnepiece", TranslationIds::TabDresses, {T::OnePiece1, T::OnePiece2, T::OnePiece3}},
        {"TabSocksShoes", TranslationIds::TabShoesSocks, {T::SocksShoes}},
        {"TabAccessory", TranslationIds::TabAccessories, {T::AccessoryTop}},
        {"TabBracelet", TranslationIds::TabBracelets, {T::BraceletDouble}},
        {"TabSpecial", TranslationIds::TabSpecial, {T::Special}},
    };
    return tabs;
}

int TabOf(int type) { return ListTabs::TabOf(Tabs(), type); }

namespace {
// The space left on each side of a full row: (1000 - 4 * 220 - 3 * 24) / 2 = 24.
// ItemCell::BuildGrid computes its padding by the same formula from the same constants; if the two
// differ, FirstCellCentre no longer meets the first cell.
float ListPadding() { return (ListWidth - Columns * CellSize - (Columns - 1) * CellGap) / 2; }
}  // namespace

// Tab 1, for example, is centred at x = 16 + 98 = 114 and y = 340 + 46 + 104 = 490.
Vector2 TabCentre(int i) { return {TabLeft + TabWidth / 2, TabTop + TabHeight / 2 + i * (TabHeight + TabGap)}; }

// With the present constants this is {40 + 24 + 110, 1112 + 24 + 110} = {174, 1246}, the place of
// the first cell while the list is not scrolled.
Vector2 FirstCellCentre() { return {ListLeft + ListPadding() + CellSize / 2, ListTop + ListPadding() + CellSize / 2}; }

}  // namespace DressUpScreen

namespace {

using namespace DressUpScreen;

using UiKit::CentreAt;

// One item cell: the rarity tile, the thumbnail, the owned count and the lock mark.
GameObject& BuildCell(Transform* parent) {
    auto& cell = Ui("CostumeCell", parent);
    cell.transform().sizeDelta = {CellSize, CellSize};
    Image& back = Fill(cell, Cream, 24, true);
    // The cell starts without an item; SwitchConstume hands it one through SetCostumeInfo after
    // the factory returns.
    auto& content = cell.AddComponent<CostumeContent>();
    content._rareBack = MakeRef(&back);
    ItemCell::Parts parts = ItemCell::AddParts(cell, back, 14);
    content._targetCostume = MakeRef(&parts.thumb);
    content._countText = MakeRef(&parts.count);
    content._lockObj = parts.lock.AsRef();
    // The listener keeps a Ref and checks it on each press, so a press does nothing once the
    // content is gone.
    Ref<CostumeContent> ref = MakeRef(&content);
    parts.button.onClick.AddListener([ref] {
        if (CostumeContent* c = ref.Get()) c->SelectCostume();
    });
    return cell;
}

// The first list of a tab that holds an owned item, else its first list.
int ListToOpen(const ListTab& tab) {
    // Uses the same filter that decides which cells are made, so a tab never opens on an empty
    // list while another of its lists has something to show. If only Tops2 holds owned items, the
    // tops tab opens Tops2 rather than Tops1.
    if (CostumeCore* core = CostumeCore::Instance())
        for (CostumeDataType list : tab.lists)
            if (!DressUpManaeger_Kesto::ListedItems(core->GetCostumeParts(list, SearchType::All)).empty())
                return static_cast<int>(list);
    return static_cast<int>(tab.lists.front());
}

void BuildTabs(Transform* parent, DressUpManaeger_Kesto& manager) {
    ListTabs::Layout layout;
    layout.tabSize = {TabWidth, TabHeight};
    layout.tabMinFontSize = 18;
    layout.chipSize = {ChipWidth, ChipHeight};
    layout.tabCentre = [](size_t i) { return TabCentre(static_cast<int>(i)); };
    // The number chips in a column right of the character.
    layout.placeRow = [](GameObject& row, size_t lists) {
        // Three lists give 3 * (84 + 12) = 288, which includes one gap below the last chip.
        const float rowHeight = lists * (ChipHeight + ChipGap);
        // The offset is taken from the top right corner with y growing upwards, hence the negated
        // ChipRight and TabTop.
        row.transform().Place({1, 1}, {ChipWidth, rowHeight}, {-ChipRight, -TabTop}, {1, 1});
    };
    layout.chipCentre = [](size_t j) { return Vector2{ChipWidth / 2, ChipHeight / 2 + j * (ChipHeight + ChipGap)}; };
    Ref<DressUpManaeger_Kesto> managerRef = MakeRef(&manager);
    auto onTab = [managerRef](size_t i) {
        // The list is chosen at the moment of the press, so items gained since the screen was
        // built are taken into account.
        if (DressUpManaeger_Kesto* m = managerRef.Get()) m->SwitchConstume(ListToOpen(Tabs()[i]));
    };
    auto onList = [managerRef](int list) {
        if (DressUpManaeger_Kesto* m = managerRef.Get()) m->SwitchConstume(list);
    };
    // Must be set before the controller's Start, which opens the first list; otherwise the tab
    // strip would not be told of it.
    manager.onSwitched = ListTabs::Build(parent, Tabs(), layout, onTab, onList);
}

}  // namespace

void DressUpLayout() {
    // The long-lived managers the screen needs (a copy of one that already
    // lives removes itself).
    GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    GameObject::Create("CostumeCore").AddComponent<CostumeCore>();

    auto& backdrop = Screen("DressUpBackground", BackgroundSortingOrder);
    // Drawn through the camera, the background sorts together with the character's sprites, and
    // its order of -100 puts it behind them.
    backdrop.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::Camera;
    auto& bg = Ui("Background", &backdrop.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_dressup", false);

    MyCharaManager& chara = CharaLayout::BuildMyChara(nullptr, {CharaX, CharaY, 0}, CharaScale);

    auto& managerObj = GameObject::Create("DressUpManaeger_Kesto");
    auto& manager = managerObj.AddComponent<DressUpManaeger_Kesto>();
    // The sparkle belongs to the character, which is why she is built before the controller is
    // wired.
    manager._costumeEffect = chara._sparkle;

    auto& canvas = Screen("DressUpCanvas", ControlsSortingOrder);
    auto& safe = Ui("SafeArea", &canvas.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    Transform* s = &safe.transform();

    BuildTabs(s, manager);

    // The name of the item last put on, at the character's feet.
    auto& plate = Ui("NamePlate", s);
    CentreAt(plate, 540, ListTop - 32, {640, 56});
    Fill(plate, Color{1, 1, 1, 0.85f}, 32);
    auto& name = Ui("CostumeName", &plate.transform());
    name.transform().Stretch(20, 0, 20, 0);
    Text& nameText = Label(name, "", 32, Brown, true);
    nameText.wrap = false;
    manager._costumeName = MakeRef(&nameText);
    manager._namePlate = plate.AsRef();
    // Hidden until SetCostumeName receives a name that is not empty.
    plate.SetActive(false);

    // The owned items of the open list.
    GameObject& content =
        ItemCell::BuildGrid(s, "CostumeList", {ListLeft, ListTop, ListWidth, ListBottom, CellSize, CellGap, Columns});
    manager._contentParent = content.AsRef();
    manager._createObject = [](Transform* parent) -> GameObject& { return BuildCell(parent); };

    HomeReturnButton(s, {380, 116}, 30);
}
