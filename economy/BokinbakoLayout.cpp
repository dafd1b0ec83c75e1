/*
 * Builds the donation-box screen and wires it to its manager. The manager is created first because
 * the building steps store references to the box pictures, count, gauge, time text and buttons in
 * its fields. Later control runs both ways: the manager can update those widgets, and the two
 * collecting buttons call back into it. The return button bypasses the manager and changes the
 * scene itself.
 */
#include "economy/BokinbakoLayout.h"

#include "presentation/ChangeScene.h"
#include "core/TranslationIds.h"
#include "economy/BokinbakoManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/UiKit.h"

using namespace UiKit;

namespace {

constexpr Color kTrack = Color::Hex(0xEBDACB);
constexpr Color kGold = Color::Hex(0xF2C94C);
// Slightly see-through, so the background shows faintly behind the card.
constexpr Color kCard{1, 0.984f, 0.957f, 0.88f};

using UiKit::CentreAt;

GameObject& Icon(Transform* parent, const std::string& name, const std::string& sprite, Vector2 size, Vector2 anchor,
                 Vector2 offset) {
    auto& obj = Ui(name, parent);
    obj.transform().Place(anchor, size, offset);
    SheetPicture(obj, "icons", sprite);
    return obj;
}

// The box itself: the empty and the full picture in one place, one shown at a time.
void Box(BokinbakoManager& manager, Transform* s) {
    auto& box = Ui("BokinbakoBox", s);
    // The column is laid out by hand in pixels: the box spans 460 to 1060 from the top and the
    // card 1065 to 1395, so making either taller means moving what lies below.
    CentreAt(box, 540, 760, {600, 600});
    auto& empty = Ui("BoxEmpty", &box.transform());
    empty.transform().Stretch();
    SheetPicture(empty, "bokinbako", "bokinbako_box");
    auto& full = Ui("BoxFull", &box.transform());
    full.transform().Stretch();
    SheetPicture(full, "bokinbako", "bokinbako_box_full");
    // The screen opens on the empty picture. The manager gets both references, and a switch must
    // hide one as it shows the other, since they cover the same area.
    full.SetActive(false);
    manager._emptyBox = empty.AsRef();
    manager._fullBox = full.AsRef();
}

// The card below the box: the count, the gauge and the time until full.
void Gauge(BokinbakoManager& manager, Transform* s) {
    auto& card = Ui("GaugeCard", s);
    CentreAt(card, 540, 1230, {820, 330});
    Fill(card, kCard, 48);
    Transform* c = &card.transform();

    auto& count = Ui("CountRow", c);
    FromTop(count, {520, 100}, 22);
    Icon(&count.transform(), "CountIcon", "icon_cloth", {96, 96}, {0, 0.5f}, {60, 0});
    auto& number = Ui("CoinCount", &count.transform());
    number.transform().Place({0, 0.5f}, {220, 100}, {230, 0});
    Text& numberText = Label(number, "0", 72, Brown, true);
    // Right-aligned against the left-aligned cap text, so extra digits grow to the left and the
    // "/" stays in place.
    numberText.alignment = TextAlign::Right;
    numberText.wrap = false;
    manager._coinCount = MakeRef(&numberText);
    auto& cap = Ui("CoinCap", &count.transform());
    cap.transform().Place({0, 0.5f}, {170, 100}, {435, 0});
    // Taken from the manager's constant, so the text follows a change of the cap.
    Text& capText = Label(cap, "/" + std::to_string(BokinbakoManager::CoinCap), 48, MutedShade, true);
    capText.alignment = TextAlign::Left;
    capText.wrap = false;

    auto& frame = Ui("BokinGauge", c);
    // The card's three rows stack without overlap: 22 to 122, 128 to 228 and 240 to 310, within a
    // height of 330.
    FromTop(frame, {700, 100}, 128);
    SheetSprite(Fill(frame, kTrack, 50), "bokinbako", "bokinbako_gauge_frame");
    auto& fill = Ui("Fill", &frame.transform());
    // The insets leave 700 - 44 = 656 by 100 - 46 = 54 pixels, and the radius of 27 is half that
    // height, which rounds the ends fully. A change to the insets needs a new radius.
    fill.transform().Stretch(22, 26, 22, 20);
    Image& fillImage = Fill(fill, kGold, 27);
    fillImage.fillMethod = FillMethod::Horizontal;
    // The bar keeps its full size and only the share drawn changes, from 0 for empty to 1 for
    // full.
    fillImage.fillAmount = 0;
    SheetSprite(fillImage, "bokinbako", "bokinbako_gauge_fill");
    manager._bokinGauge = MakeRef(&fillImage);

    auto& time = Ui("AtTime", c);
    FromTop(time, {760, 70}, 240);
    Text& timeText = Label(time, "", 42, Brown, true);
    timeText.wrap = false;
    manager._atTime = MakeRef(&timeText);
}

void Buttons(BokinbakoManager& manager, Transform* s) {
    // Handlers hold this reference instead of the manager itself, so a press after the manager is
    // gone does nothing.
    Ref<BokinbakoManager> self = MakeRef(&manager);

    ButtonParts collect =
        PinkButton(s, "GetButton", Tr(TranslationIds::CollectCloth), {560, 150}, ButtonSoundType::buttontap);
    CentreAt(collect.obj, 540, 1500, {560, 150});
    collect.label.fontSize = 50;
    collect.button.onClick.AddListener([self] {
        if (BokinbakoManager* m = self.Get()) m->GetCoin();
    });
    manager._getbutton = MakeRef(&collect.button);

    ButtonParts video = MakeButton(s, "VideoButton", Tr(TranslationIds::WatchVideo), {560, 130}, Mint, MintShade);
    CentreAt(video.obj, 540, 1670, {560, 130});
    // Uneven insets make room for the icon on the left: 560 - 110 - 40 leaves 410 pixels of text,
    // centred 35 pixels right of the button's middle.
    video.label.transform().Stretch(110, 0, 40, 0);
    Icon(&video.face.transform(), "VideoIcon", "icon_ad", {84, 84}, {0, 0.5f}, {70, 0});
    auto& twice = Ui("VideoBadge", &video.obj.transform());
    // Anchored to the button's top right corner, so it stays there if the button is resized.
    twice.transform().Place({1, 1}, {110, 64}, {-30, 0});
    Fill(twice, kGold, 32);
    auto& twiceText = Ui("Text", &twice.transform());
    twiceText.transform().Stretch();
    Label(twiceText, "x2", 40, Brown, true);
    video.button.onClick.AddListener([self] {
        if (BokinbakoManager* m = self.Get()) m->GetCoinWithVideo();
    });
    manager._videoButton = MakeRef(&video.button);

    // Back home, at the bottom left as on the other screens.
    auto& back = Ui("ReturnButton", s);
    back.transform().Place({0, 0}, {160, 168}, {120, 130});
    Image& backFace = Fill(back, Pink, 80, true);
    SheetSprite(backFace, "ui_round", "btn_round_pink");
    Icon(&back.transform(), "BackIcon", "icon_back", {96, 96}, {0.5f, 0.5f}, {0, 6});
    auto& button = back.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&backFace);
    button.backKey = true;
    back.AddComponent<ButtonSound>()._type = ButtonSoundType::buttonclose;
    auto& change = back.AddComponent<ChangeScene>();
    change.sceneName = Scenes::Home;
    change.IsQuickChange = false;
    // The handler goes through the component, so the scene name and quick-change setting above are
    // read at the press, not copied now.
    Ref<ChangeScene> changeRef = MakeRef(&change);
    button.onClick.AddListener([changeRef] {
        if (ChangeScene* c = changeRef.Get()) c->ChangeScenes();
    });
}

}  // namespace

void BokinbakoLayout() {
    auto& managerObj = GameObject::Create("BokinbakoManager");
    auto& manager = managerObj.AddComponent<BokinbakoManager>();

    auto& root = Screen("BokinbakoRoot");
    auto& bg = Ui("Background", &root.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_bokinbako", false);

    auto& safe = Ui("SafeArea", &root.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    // Parent of everything except the background, which hangs on the root so that it fills the
    // whole screen while text and buttons keep to the safe area.
    Transform* s = &safe.transform();

    // Below the currency header, left of its donation-box icon.
    auto& title = Ui("Title", s);
    CentreAt(title, 480, 290, {700, 100});
    TrLabel(title, TranslationIds::MenuDonationBox, 64, Brown, true);
    auto& hint = Ui("Hint", s);
    CentreAt(hint, 480, 380, {760, 64});
    TrLabel(hint, TranslationIds::DonationHint, 36, Brown);

    Box(manager, s);
    Gauge(manager, s);
    Buttons(manager, s);
}
