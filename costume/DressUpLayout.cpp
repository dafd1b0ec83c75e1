#include "costume/DressUpLayout.h"

#include "core/ChangeScene.h"
#include "core/TranslationIds.h"
#include "costume/CharaLayout.h"
#include "costume/CostumeContent.h"
#include "costume/CostumeCore.h"
#include "costume/DressUpManaeger_Kesto.h"
#include "costume/MyCharaManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/ImageLoader.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"

#include <memory>
#include <string>
#include <vector>

using namespace UiKit;

namespace DressUpScreen {

const std::vector<ListTab>& Tabs() {
    using T = CostumeDataType;
    static const std::vector<ListTab> tabs = {
        {"TabTops", 49, {T::Tops1, T::Tops2, T::Tops3}},
        {"TabBottoms", 50, {T::Bottoms1, T::Bottoms2}},
        {"TabOnepiece", 51, {T::OnePiece1, T::OnePiece2, T::OnePiece3}},
        {"TabSocksShoes", 52, {T::SocksShoes}},
        {"TabAccessory", 54, {T::AccessoryTop}},
        {"TabBracelet", 55, {T::BraceletDouble}},
        {"TabSpecial", 56, {T::Special}},
    };
    return tabs;
}

int TabOf(int type) {
    const auto& tabs = Tabs();
    for (size_t i = 0; i < tabs.size(); ++i)
        for (CostumeDataType list : tabs[i].lists)
            if (static_cast<int>(list) == type) return static_cast<int>(i);
    return -1;
}

namespace {
float ListPadding() { return (ListWidth - Columns * CellSize - (Columns - 1) * CellGap) / 2; }
}  // namespace

Vector2 TabCentre(int i) { return {TabLeft + TabWidth / 2, TabTop + TabHeight / 2 + i * (TabHeight + TabGap)}; }

Vector2 FirstCellCentre() { return {ListLeft + ListPadding() + CellSize / 2, ListTop + ListPadding() + CellSize / 2}; }

}  // namespace DressUpScreen

namespace {

using namespace DressUpScreen;

constexpr int kBack = 23;

constexpr Color kTabOff = Color::Hex(0xFFF1F5);
constexpr Color kTabOn = Color::Hex(0xF59AB5);
constexpr Color kChipOff = Color::Hex(0xFFFBF4);
constexpr Color kChipOn = Color::Hex(0x8FD3B8);
constexpr Color kCountBack{0.42f, 0.29f, 0.23f, 0.8f};

// Places obj with its centre at (x, y) pixels from the parent's top-left corner.
void CentreAt(GameObject& obj, float x, float y, Vector2 size) {
    obj.transform().Place({0, 1}, size, {x, -y}, {0.5f, 0.5f});
}

// One item cell: the rarity tile, the thumbnail, the owned count and the lock mark.
GameObject& BuildCell(Transform* parent) {
    auto& cell = Ui("CostumeCell", parent);
    cell.transform().sizeDelta = {CellSize, CellSize};
    Image& back = Fill(cell, Cream, 24, true);
    auto& content = cell.AddComponent<CostumeContent>();
    content._rareBack = MakeRef(&back);

    auto& thumb = Ui("Thumb", &cell.transform());
    thumb.transform().Stretch(14, 14, 14, 14);
    Image& thumbImage = Fill(thumb, Color::Clear());
    thumbImage.preserveAspect = true;
    content._targetCostume = MakeRef(&thumbImage);

    auto& count = Ui("Count", &cell.transform());
    count.transform().Place({1, 0}, {86, 46}, {-10, 10}, {1, 0});
    Fill(count, kCountBack, 23);
    auto& countLabel = Ui("CountText", &count.transform());
    countLabel.transform().Stretch();
    Text& countText = Label(countLabel, "", 30, Color::White(), true);
    content._countText = MakeRef(&countText);

    auto& lock = Ui("Lock", &cell.transform());
    lock.transform().Stretch();
    Fill(lock, Color{1, 1, 1, 0.6f}, 24);
    auto& lockIcon = Ui("LockIcon", &lock.transform());
    lockIcon.transform().Place({0.5f, 0.5f}, {96, 96});
    SheetPicture(lockIcon, "icons", "icon_lock");
    lock.SetActive(false);
    content._lockObj = lock.AsRef();

    auto& button = cell.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&back);
    cell.AddComponent<ButtonSound>();
    Ref<CostumeContent> ref = MakeRef(&content);
    button.onClick.AddListener([ref] {
        if (CostumeContent* c = ref.Get()) c->SelectCostume();
    });
    return cell;
}

// The first list of a tab that holds an owned item, else its first list.
int ListToOpen(const ListTab& tab) {
    if (CostumeCore* core = CostumeCore::Instance())
        for (CostumeDataType list : tab.lists)
            if (!DressUpManaeger_Kesto::ListedItems(core->GetCostumeParts(list, SearchType::All)).empty())
                return static_cast<int>(list);
    return static_cast<int>(tab.lists.front());
}

// The tab strip and its number chips, highlighted by the list open now.
struct TabStrip {
    std::vector<Ref<Image>> tabFaces;
    std::vector<Ref<GameObject>> chipRows;
    std::vector<std::vector<Ref<Image>>> chipFaces;

    void Show(int type) const {
        const int open = TabOf(type);
        const auto& tabs = Tabs();
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (Image* face = tabFaces[i].Get()) face->color = static_cast<int>(i) == open ? kTabOn : kTabOff;
            if (GameObject* row = chipRows[i].Get()) row->SetActive(static_cast<int>(i) == open);
            for (size_t j = 0; j < chipFaces[i].size(); ++j)
                if (Image* face = chipFaces[i][j].Get())
                    face->color = static_cast<int>(tabs[i].lists[j]) == type ? kChipOn : kChipOff;
        }
    }
};

void BuildTabs(Transform* parent, DressUpManaeger_Kesto& manager) {
    auto strip = std::make_shared<TabStrip>();
    Ref<DressUpManaeger_Kesto> managerRef = MakeRef(&manager);
    const auto& tabs = Tabs();
    for (size_t i = 0; i < tabs.size(); ++i) {
        const ListTab& tab = tabs[i];
        const Vector2 at = TabCentre(static_cast<int>(i));
        ButtonParts b = MakeButton(parent, tab.name, Tr(tab.labelId), {TabWidth, TabHeight}, kTabOff, PanelEdge);
        CentreAt(b.obj, at.x, at.y, {TabWidth, TabHeight});
        b.label.fontSize = 32;
        b.label.minFontSize = 18;
        b.label.wrap = false;
        b.label.color = Brown;
        b.label.gameObject().AddComponent<TranslateText>()._targetID = tab.labelId;
        strip->tabFaces.push_back(MakeRef(&b.face));
        const size_t index = i;
        b.button.onClick.AddListener([managerRef, index] {
            if (DressUpManaeger_Kesto* m = managerRef.Get()) m->SwitchConstume(ListToOpen(Tabs()[index]));
        });

        // Number chips for a tab with several lists.
        auto& row = Ui(tab.name + "Lists", parent);
        const float rowHeight = tab.lists.size() * (ChipHeight + ChipGap);
        row.transform().Place({1, 1}, {ChipWidth, rowHeight}, {-ChipRight, -TabTop}, {1, 1});
        strip->chipRows.push_back(row.AsRef());
        strip->chipFaces.emplace_back();
        if (tab.lists.size() > 1) {
            for (size_t j = 0; j < tab.lists.size(); ++j) {
                const int list = static_cast<int>(tab.lists[j]);
                ButtonParts chip = MakeButton(&row.transform(), std::string(CostumeDataTypeName(tab.lists[j])),
                                              std::to_string(j + 1), {ChipWidth, ChipHeight}, kChipOff, PanelEdge);
                CentreAt(chip.obj, ChipWidth / 2, ChipHeight / 2 + j * (ChipHeight + ChipGap), {ChipWidth, ChipHeight});
                chip.label.color = Brown;
                chip.label.fontSize = 36;
                strip->chipFaces.back().push_back(MakeRef(&chip.face));
                chip.button.onClick.AddListener([managerRef, list] {
                    if (DressUpManaeger_Kesto* m = managerRef.Get()) m->SwitchConstume(list);
                });
            }
        }
        row.SetActive(false);
    }
    manager.onSwitched = [strip](int type) { strip->Show(type); };
}

}  // namespace

void DressUpLayout() {
    // The long-lived managers the screen needs (a copy of one that already
    // lives removes itself).
    GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    GameObject::Create("CostumeCore").AddComponent<CostumeCore>();

    auto& backdrop = Screen("DressUpBackground", BackgroundSortingOrder);
    backdrop.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::Camera;
    auto& bg = Ui("Background", &backdrop.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_dressup", false);

    MyCharaManager& chara = CharaLayout::BuildMyChara(nullptr, {CharaX, CharaY, 0}, CharaScale);

    auto& managerObj = GameObject::Create("DressUpManaeger_Kesto");
    auto& manager = managerObj.AddComponent<DressUpManaeger_Kesto>();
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
    plate.SetActive(false);

    // The owned items of the open list.
    auto& list = Ui("CostumeList", s);
    list.transform().Place({0, 1}, {ListWidth, ListBottom - ListTop}, {ListLeft, -ListTop}, {0, 1});
    Fill(list, Color{1, 0.965f, 0.914f, 0.92f}, 40, true);
    auto& content = Ui("Content", &list.transform());
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    content.transform().pivot = {0.5f, 1};
    content.transform().anchoredPosition = {0, 0};
    content.transform().sizeDelta = {0, ListBottom - ListTop};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    const float pad = (ListWidth - Columns * CellSize - (Columns - 1) * CellGap) / 2;
    grid.cellSize = {CellSize, CellSize};
    grid.spacing = {CellGap, CellGap};
    grid.constraintCount = Columns;
    grid.padding = {pad, pad, pad, pad};
    grid.resizeToFit = true;
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.content = content.AsRef();
    scroll.horizontal = false;
    manager._contentParent = content.AsRef();
    manager._createObject = [](Transform* parent) -> GameObject& { return BuildCell(parent); };

    auto back = PinkButton(s, "ReturnButton", Tr(kBack), {380, 116}, ButtonSoundType::buttonclose);
    FromBottom(back.obj, {380, 116}, 30);
    back.label.gameObject().AddComponent<TranslateText>()._targetID = kBack;
    auto& change = back.obj.AddComponent<ChangeScene>();
    change.sceneName = Scenes::Home;
    change.IsQuickChange = false;
    Ref<ChangeScene> changeRef = MakeRef(&change);
    back.button.onClick.AddListener([changeRef] {
        if (ChangeScene* c = changeRef.Get()) c->ChangeScenes();
    });
}
