/*
 * Builds the home screen: the room, the character in front of it, the tool buttons, the menu of
 * gates and the hidden decoration panel. HomeLayout runs the steps in order and connects the
 * pieces by storing Refs in HomeManager, MenuController and HomeChanger; the button listeners look
 * these up again at each click. Pictures are first registered in a SheetSpriteBatch and requested
 * together by its Load(). There are two batches: the screen's own is loaded at the end of
 * HomeLayout, and the panel's is handed to HomeChanger, which loads it when the panel first opens.
 */
#include "economy/HomeLayout.h"

#include "core/TranslationIds.h"
#include "presentation/ChangeScene.h"
#include "presentation/SceneChenger.h"
#include "core/TavloExtensions.h"
#include "costume/CharaLayout.h"
#include "costume/CostumeCore.h"
#include "costume/MyCharaManager.h"
#include "economy/HomeChanger.h"
#include "economy/HomeManager.h"
#include "economy/MenuController.h"
#include "platform/AssetLoader.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/ImageLoader.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/SheetSpriteBatch.h"
#include "presentation/UiKit.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace UiKit;

namespace HomeScreen {

// Built once, on the first call. The order here is the order of the menu from left to right, and
// the index also picks the colour of each button.
const std::vector<Gate>& Gates() {
    static const std::vector<Gate> gates = {
        {"CultivationGate", Scenes::Cultivation, "icon_farm", TranslationIds::MenuFarm},
        {"DressUp", Scenes::DressUp, "icon_dressup", TranslationIds::MenuDressUp},
        {"Gacha", Scenes::GachaSelect, "icon_gacha", TranslationIds::MenuGacha},
        {"Collection", Scenes::Collection, "icon_collection", TranslationIds::MenuCollection},
        {"DonationButton", Scenes::Bokinbako, "icon_bokinbako", TranslationIds::MenuDonationBox},
    };
    return gates;
}

}  // namespace HomeScreen

namespace {

using namespace HomeScreen;

constexpr Color kDim{0.24f, 0.16f, 0.12f, 0.45f};
constexpr Color kBar{1, 0.984f, 0.957f, 0.92f};
constexpr Color kChosen = Color::Hex(0xFBD3E0);

using UiKit::CentreAt;
// Like CentreAt, from the parent's bottom-left corner, y upwards.
void CentreAtBottom(GameObject& obj, float x, float y, Vector2 size) {
    // The pivot is the object's centre, so x and y name its middle and the size can change without
    // moving it.
    obj.transform().Place({0, 0}, size, {x, y}, {0.5f, 0.5f});
}

Image& SheetImage(SheetSpriteBatch& pics, GameObject& obj, const std::string& sheet, const std::string& sprite,
                  Color standIn = Color::Clear(), float standInRadius = 0) {
    // Takes no touches by default, so icons and decorations do not block what lies under them; a
    // caller that needs touches switches raycastTarget on. The sprite is only registered with the
    // batch here, so the picture depends on a later Load() of that batch.
    Image& image = Fill(obj, standIn, standInRadius, false);
    image.preserveAspect = true;
    pics.Put(image, sheet, sprite);
    return image;
}

// A big round button: the coloured ball, its icon, and its label below.
Button& RoundButton(SheetSpriteBatch& pics, Transform* parent, const std::string& name, const std::string& ball,
                    Color standIn, const std::string& icon, const std::string& label, float diameter, float labelSize) {
    auto& obj = Ui(name, parent);
    // Only the size is set; the caller places the button and must pass this sizeDelta on. With a
    // diameter of 166 and a label size of 32 the box is 207.5 wide and 166 + 51.2 = 217.2 high.
    obj.transform().sizeDelta = {diameter * 1.25f, diameter + labelSize * 1.6f};
    auto& face = Ui("Ball", &obj.transform());
    // The ball hangs from the top of the box and the label stands on its bottom. For 166 and 32
    // the ball is 174.3 high and the label 48, together 5.1 more than the box, so the label's area
    // slightly overlaps the ball.
    face.transform().Place({0.5f, 1}, {diameter, diameter * 1.05f}, {0, 0}, {0.5f, 1});
    Image& faceImage = SheetImage(pics, face, "ui_round", ball, standIn, diameter / 2);
    // SheetImage switched touches off. The ball has to take them, since the Button sits on the
    // parent, which has no graphic of its own.
    faceImage.raycastTarget = true;
    auto& iconObj = Ui("Icon", &face.transform());
    // Moved up from the ball's centre by 3 percent of the diameter, about 5 units on a ball of
    // 166.
    iconObj.transform().Place({0.5f, 0.5f}, {diameter * 0.66f, diameter * 0.66f}, {0, diameter * 0.03f});
    SheetImage(pics, iconObj, "icons", icon);
    auto& labelObj = Ui("Label", &obj.transform());
    labelObj.transform().Place({0.5f, 0}, {diameter * 1.25f, labelSize * 1.5f}, {0, 0}, {0.5f, 0});
    Text& text = Label(labelObj, label, labelSize, Brown, true);
    text.minFontSize = labelSize * 0.6f;
    text.wrap = false;
    auto& button = obj.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&faceImage);
    obj.AddComponent<ButtonSound>();
    return button;
}

// The room behind the character: wall and floor, a window, two shelves with an item each.
struct Room {
    // Plain pointers, used only while the screen is being built; HomeLayout turns them into Refs
    // before HomeChanger keeps them.
    Image* background = nullptr;
    Image* window = nullptr;
    Image* shelfTop = nullptr;
    Image* shelfBottom = nullptr;
};
Room BuildRoom(SheetSpriteBatch& pics) {
    auto& root = Screen("HomeRoom", RoomSortingOrder);
    // Drawn through the camera, like the scene itself, so that the character can stand in front of
    // the room.
    root.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::Camera;
    Transform* t = &root.transform();
    Room room;

    auto& bg = Ui("BackGround", t);
    bg.transform().Stretch();
    // The wallpaper does not go through the batch, unlike the room's other pictures, and it fills
    // the whole canvas.
    room.background = &Picture(bg, "room_bg_01", false);

    auto& window = Ui("WindowFrame", t);
    CentreAt(window, 200, 700, {300, 340});
    room.window = &SheetImage(pics, window, "home_deco", "window_01");

    // Builds a board and the item on it, and returns the item's image, the part a choice can
    // replace. y is the board's centre from the top: at 900 the board spans 881 to 919 and the
    // item's lower edge lies at 884, overlapping the board by 3 units so that no gap shows.
    auto shelf = [&](const std::string& name, float y, const std::string& item) {
        auto& board = Ui(name + "Board", t);
        CentreAt(board, 895, y, {300, 38});
        // The board's picture is stretched to the full 300 by 38, so the aspect that SheetImage
        // keeps is switched off.
        SheetImage(pics, board, "home_deco", "shelf_board").preserveAspect = false;
        auto& itemObj = Ui(name + "Item", t);
        // The item stands on the board.
        itemObj.transform().Place({0, 1}, {160, 160}, {895, -(y - 16)}, {0.5f, 0});
        return &SheetImage(pics, itemObj, "home_deco", item);
    };
    room.shelfTop = shelf("ShelfTop", 900, "shelf_top_01");
    room.shelfBottom = shelf("ShelfBottom", 1170, "shelf_bottom_01");
    return room;
}

// What a choice does to the room: given the choice's image and its picture's name.
using ApplyChoice = std::function<void(HomeChanger&, const Image&, const std::string&)>;

// The sheets of the decoration pieces: what the room starts with (the first
// of each row) lies in "home_deco"; the other window frames have a sheet each,
// the other shelf items share "home_shelf".
std::string WindowSheet(size_t choice) {
    // The index starts at 0 and the sheet names at 1, so choice 1 gives "home_window_02" and
    // choice 3 "home_window_04". The zero is part of the text, which suits numbers up to 9.
    return choice == 0 ? "home_deco" : "home_window_0" + std::to_string(choice + 1);
}
std::string ShelfSheet(size_t choice) { return choice == 0 ? "home_deco" : "home_shelf"; }

// One row of the decoration panel: its choices, each a picture that the room
// can take (choice i from sheetOf(i)). The chosen one is highlighted; the
// first is what the room starts with.
void ChoiceRow(SheetSpriteBatch& pics, Transform* panel, const std::string& name, float top, Vector2 cell,
               const std::vector<std::string>& pictures, const std::function<std::string(size_t)>& sheetOf,
               Ref<HomeChanger> changer, ApplyChoice apply) {
    const float gap = 26;
    // Centres the row on 490, the middle of the 980-wide panel. Four wallpapers of 150 take 4 *
    // 150 + 3 * 26 = 678 units, so the first centre is 490 - 339 + 75 = 226 and the others follow
    // at 402, 578 and 754.
    const float width = pictures.size() * cell.x + (pictures.size() - 1) * gap;
    // Shared by the row's listeners, which outlive this function. A listener made for the first
    // cell also sees the cells added after it, because they all hold the same vector. Each row has
    // its own, so a choice in one row leaves the others' highlights alone.
    auto cells = std::make_shared<std::vector<Ref<Image>>>();
    for (size_t i = 0; i < pictures.size(); ++i) {
        auto& choice = Ui(name + std::to_string(i + 1), panel);
        const float x = 490 - width / 2 + cell.x / 2 + i * (cell.x + gap);
        CentreAt(choice, x, top + cell.y / 2, cell);
        Image& back = Fill(choice, i == 0 ? kChosen : Cream, 28, true);
        cells->push_back(MakeRef(&back));
        auto& picObj = Ui("Picture", &choice.transform());
        picObj.transform().Stretch(12, 12, 12, 12);
        // The choice's picture goes into the panel's batch, so it has no sprite until that batch
        // is loaded, and HomeChanger copies nothing from an image without one.
        Ref<Image> pictureRef = MakeRef(&SheetImage(pics, picObj, sheetOf(i), pictures[i]));
        Ref<Image> backRef = MakeRef(&back);
        auto& button = choice.AddComponent<Button>();
        choice.AddComponent<ButtonSound>();
        // The picture name is copied into the listener, because the pictures list belongs to the
        // caller and may be gone by the time of a click.
        button.onClick.AddListener([changer, pictureRef, backRef, cells, apply, picture = pictures[i]] {
            HomeChanger* c = changer.Get();
            if (!c || !pictureRef) return;
            apply(*c, *pictureRef.Get(), picture);
            // Recolours the whole row, so the earlier choice loses its highlight without having to
            // be remembered.
            for (const Ref<Image>& other : *cells)
                if (Image* img = other.Get()) img->color = other == backRef ? kChosen : Cream;
        });
    }
}

void RowTitle(Transform* panel, const std::string& name, int textId, float top) {
    auto& title = Ui(name, panel);
    // top is the upper edge of a title 52 high, which ends 4 units above its row: the wallpaper
    // title runs from 112 to 164 and its row starts at 168.
    CentreAt(title, 490, top + 26, {800, 52});
    Label(title, Tr(textId), 36, Brown, true);
}

// The decoration panel over the whole screen (hidden until asked for).
GameObject& BuildDecorationPanel(SheetSpriteBatch& pics, Transform* canvas, HomeChanger& changer) {
    auto& root = Ui("HomeChangerPanel", canvas);
    root.transform().Stretch();
    WindowLayer(root);
    auto& dim = Ui("Dim", &root.transform());
    dim.transform().Stretch();
    // Covers the whole canvas and takes touches, so the buttons under the panel cannot be pressed
    // while it is open.
    Fill(dim, kDim, 0, true);
    auto& edge = Ui("PanelEdge", &root.transform());
    // Below the currency header and its donation-box icon.
    edge.transform().Place({0.5f, 0.5f}, {996, 1336}, {0, -76});
    Fill(edge, PanelEdge, 60);
    // Added after the edge, so it lies over it. The edge is 16 units larger each way and its
    // centre is 6 lower, which leaves a rim of 8 at the sides, 2 at the top and 14 at the bottom.
    auto& panel = Ui("Panel", &root.transform());
    panel.transform().Place({0.5f, 0.5f}, {980, 1320}, {0, -70});
    Fill(panel, Panel, 52, true);
    Transform* p = &panel.transform();

    auto& title = Ui("Title", p);
    CentreAt(title, 490, 62, {800, 90});
    Label(title, Tr(TranslationIds::Redecorate), 52, Brown, true);

    Ref<HomeChanger> ref = MakeRef(&changer);
    // The rows sit at fixed heights in a panel 1320 high. The wallpapers end at 168 + 250 = 418,
    // the windows at 688, the shelf rows at 930 and 1120, and the close button starts at 1168. A
    // taller cell means moving everything below it.
    RowTitle(p, "WallpaperTitle", TranslationIds::Wallpaper, 112);
    // The wallpapers show as their small copies; the room loads the chosen one at full size.
    ChoiceRow(
        pics, p, "Wallpaper", 168, {150, 250}, {"room_bg_01", "room_bg_02", "room_bg_03", "room_bg_04"},
        [](size_t) { return std::string("thumb_room_bg"); }, ref,
        [](HomeChanger& c, const Image&, const std::string& picture) { c.BackGroundPictureChanger(picture); });
    // The other pieces are small already: the room takes the choice's own picture.
    auto copy = [](void (HomeChanger::*changer)(const Image*)) {
        // Wraps a HomeChanger method as an ApplyChoice: the method gets the clicked image, and the
        // picture's name is ignored. The member pointer is captured by value, so the wrapper stays
        // valid after this function returns.
        return [changer](HomeChanger& c, const Image& image, const std::string&) { (c.*changer)(&image); };
    };
    RowTitle(p, "WindowTitle", TranslationIds::Window, 432);
    ChoiceRow(pics, p, "Window", 488, {190, 200}, {"window_01", "window_02", "window_03", "window_04"}, WindowSheet,
              ref, copy(&HomeChanger::windowFrameChanger));
    RowTitle(p, "ShelfTitle", TranslationIds::Shelf, 704);
    ChoiceRow(pics, p, "ShelfTop", 760, {170, 170}, {"shelf_top_01", "shelf_top_02", "shelf_top_03", "shelf_top_04"},
              ShelfSheet, ref, copy(&HomeChanger::ShelfTopItemChanger));
    // The second shelf row has no title of its own; "Shelf" above covers both.
    ChoiceRow(pics, p, "ShelfBottom", 950, {170, 170},
              {"shelf_bottom_01", "shelf_bottom_02", "shelf_bottom_03", "shelf_bottom_04"}, ShelfSheet, ref,
              copy(&HomeChanger::ShelfBottomItem));

    ButtonParts close =
        PinkButton(p, "CloseButton", Tr(TranslationIds::Close), {420, 124}, ButtonSoundType::buttonclose);
    CentreAt(close.obj, 490, 1230, {420, 124});
    close.button.backKey = true;
    close.button.onClick.AddListener([ref] {
        if (HomeChanger* c = ref.Get()) c->ChangerCloseBotton();
    });
    return root;
}

}  // namespace

void HomeLayout() {
    // The long-lived managers the character needs (a copy of one that already
    // lives removes itself).
    GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    GameObject::Create("CostumeCore").AddComponent<CostumeCore>();

    // Collects the pictures of the room, tools and menu. It is a local, so everything that
    // registers with it must do so before the Load() at the end.
    SheetSpriteBatch pics;
    const Room room = BuildRoom(pics);
    CharaLayout::BuildMyChara(nullptr, {CharaX, CharaY, 0}, CharaScale);

    auto& switcher = GameObject::Create("SceneChanger");
    switcher.AddComponent<SceneChenger>();
    auto& menuObj = GameObject::Create("MenuController");
    auto& menu = menuObj.AddComponent<MenuController>();
    menu.sceneChangerObj = switcher.AsRef();
    menu.sceneChanger = MakeRef(switcher.GetComponent<SceneChenger>());

    auto& managerObj = GameObject::Create("HomeManager");
    auto& manager = managerObj.AddComponent<HomeManager>();
    // The listeners below capture this Ref and not the manager itself, so a click after the
    // manager is gone does nothing.
    Ref<HomeManager> managerRef = MakeRef(&manager);

    auto& canvas = Screen("HomeCanvas", ControlsSortingOrder);
    auto& safe = Ui("SafeArea", &canvas.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    Transform* s = &safe.transform();

    // Below the currency header: options, share, redecorate.
    auto& tools = Ui("Tools", s);
    // Starts 212 units below the top of the safe area, 12 below the 200-high currency header. The
    // buttons are 147.5 wide and their centres 160 apart, which leaves 12.5 between them.
    tools.transform().Place({0, 1}, {520, 190}, {20, -212}, {0, 1});
    Button& options = RoundButton(pics, &tools.transform(), "OptionButton", "btn_round_blue", Color::Hex(0xA9CCF2),
                                  "icon_option", Tr(TranslationIds::MenuOptions), 118, 28);
    // RoundButton leaves the position open; its own size is passed back in so that placing it does
    // not change it.
    CentreAt(options.gameObject(), 80, 95, options.transform().sizeDelta);
    options.onClick.AddListener([managerRef] {
        if (HomeManager* m = managerRef.Get()) m->OpenOption();
    });
    Button& share = RoundButton(pics, &tools.transform(), "ShareButton", "btn_round_green", Color::Hex(0x9FDCC4),
                                "icon_share", Tr(TranslationIds::Share), 118, 28);
    CentreAt(share.gameObject(), 240, 95, share.transform().sizeDelta);
    share.onClick.AddListener([managerRef] {
        if (HomeManager* m = managerRef.Get()) m->Share();
    });
    Button& redecorate = RoundButton(pics, &tools.transform(), "RedecorateButton", "btn_round_yellow",
                                     Color::Hex(0xFFE38A), "icon_home", Tr(TranslationIds::Redecorate), 118, 28);
    CentreAt(redecorate.gameObject(), 400, 95, redecorate.transform().sizeDelta);

    // The menu along the bottom.
    auto& bar = Ui("MenuBar", s);
    bar.transform().Place({0.5f, 0}, {1080, 262}, {0, 0}, {0.5f, 0});
    Fill(bar, kBar, 64, true);
    // HomeManager gets the bar and the height at which the character was placed above. Both uses
    // must keep the same CharaY.
    manager.menuBar = bar.AsRef();
    manager.standY = CharaY;
    // The two arrays go together by index: a ball picture and the matching colour to fill the
    // image with. Keep them the same length as the 5 used in the loop.
    const char* balls[] = {"btn_round_green", "btn_round_pink", "btn_round_yellow", "btn_round_purple",
                           "btn_round_blue"};
    const Color standIns[] = {Color::Hex(0x9FDCC4), Color::Hex(0xF7AFC6), Color::Hex(0xFFE38A), Color::Hex(0xC9B6F0),
                              Color::Hex(0xA9CCF2)};
    const auto& gates = Gates();
    for (size_t i = 0; i < gates.size(); ++i) {
        const Gate& gate = gates[i];
        Button& button = RoundButton(pics, &bar.transform(), gate.name, balls[i % 5], standIns[i % 5], gate.icon,
                                     Tr(gate.labelId), 166, 32);
        // Five buttons share the bar's 1080 units, 216 each, with centres at 108, 324, 540, 756
        // and 972. A sixth gate would land at 1188, outside the bar, so adding one means changing
        // this spacing.
        CentreAtBottom(button.gameObject(), 108 + 216.0f * i, 136, button.transform().sizeDelta);
        auto& change = button.gameObject().AddComponent<ChangeScene>();
        change.sceneName = gate.scene;
        change.IsQuickChange = false;
        // Each button carries its own ChangeScene with its target scene, and the listener captures
        // that component, so no listener depends on the loop variables.
        Ref<ChangeScene> changeRef = MakeRef(&change);
        button.onClick.AddListener([changeRef] {
            if (ChangeScene* c = changeRef.Get()) c->ChangeScenes();
        });
    }

    // The decoration panel lies over everything else of the screen.
    auto& changerObj = GameObject::Create("HomeChanger");
    auto& changer = changerObj.AddComponent<HomeChanger>();
    // A batch of its own, because pics is loaded at once while these pictures wait for the panel's
    // first opening. The panel is built first and the batch moved afterwards; the move passes on
    // the pointer and leaves the batch itself where it is.
    auto panelPictures = std::make_unique<SheetSpriteBatch>();
    GameObject& panel = BuildDecorationPanel(*panelPictures, &canvas.transform(), changer);
    changer.panelPictures = std::move(panelPictures);
    changer.HomeChangerObj = panel.AsRef();
    changer.backGroundImage = MakeRef(room.background);
    changer.windowFrameImage = MakeRef(room.window);
    changer.shelfTopItem = MakeRef(room.shelfTop);
    changer.shelfBottomItem = MakeRef(room.shelfBottom);
    // Hidden once it is fully built; ChangerOpenBotton shows it again.
    panel.SetActive(false);
    Ref<HomeChanger> changerRef = MakeRef(&changer);
    redecorate.onClick.AddListener([changerRef] {
        if (HomeChanger* c = changerRef.Get()) c->ChangerOpenBotton();
    });

    // Comes last, after every Put into this batch. The panel's pictures are not part of it.
    pics.Load();
}
