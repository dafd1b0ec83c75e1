#include "gacha/GachaLayout.h"

#include "core/TranslationIds.h"
#include "economy/BusyWhilePaying.h"

#include "presentation/SceneChenger.h"
#include "gacha/GachaController.h"
#include "gacha/GachaManager.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"
#include "services/AdButtonController.h"

#include <functional>
#include <string>

using namespace UiKit;

namespace {
constexpr Color kDim{0.24f, 0.16f, 0.12f, 0.5f};
constexpr Color kLock{0.42f, 0.29f, 0.23f, 0.85f};

// The screen's controls lie in the safe area, as the currency header and its
// donation-box icon do: the tabs just below the icon, the machine under them,
// and the draw buttons, the free draw and the back button kept above the
// bottom. On a screen that a notch and a home bar make shorter the machine
// shrinks to fit between the tabs and the draw buttons.
constexpr float kTabsTop = 320;  // below the donation-box icon (whose box ends at 316)
constexpr float kMachineTop = 450;
constexpr float kDrawBottom = 500;  // the draw buttons' lower edge above the bottom
constexpr float kDrawHeight = 190;
constexpr float kAdBottom = 320;  // the free draw's
constexpr float kMachineBottom = kDrawBottom + kDrawHeight + 20;

// Runs f on the controller if it is still there.
std::function<void()> On(GachaController& c, std::function<void(GachaController&)> f) {
    Ref<GachaController> ref = MakeRef(&c);
    return [ref, f = std::move(f)] {
        if (GachaController* g = ref.Get()) f(*g);
    };
}

// Both gachas' pieces in one place: each group shows with its gacha.
struct Groups {
    GachaController& controller;
    void Normal(GameObject& obj) { controller._NormalObjects.push_back(obj.AsRef()); }
    void Rare(GameObject& obj) { controller._RareObjects.push_back(obj.AsRef()); }
};

void Tab(Transform* parent, Groups& groups, const std::string& name, int gachaId, int labelId, float x) {
    auto tab = MakeButton(parent, name, Tr(labelId), {440, 110}, Muted, MutedShade);
    tab.obj.transform().Place({0.5f, 1}, {440, 110}, {x, -kTabsTop}, {0.5f, 1});
    tab.label.gameObject().AddComponent<TranslateText>()._targetID = labelId;
    // The chosen tab is drawn over in pink.
    auto& on = Ui(name + "On", &tab.obj.transform());
    on.transform().Stretch(0, 0, 0, 0);
    Fill(on, Pink, 55);
    auto& onLabel = Ui("Label", &on.transform());
    onLabel.transform().Stretch(24, 8, 24, 0);
    TrLabel(onLabel, labelId, 44, Color::White(), true);
    if (gachaId == 1)
        groups.Normal(on);
    else
        groups.Rare(on);
    tab.button.onClick.AddListener(On(groups.controller, [gachaId](GachaController& c) { c.SwitchGacha(gachaId); }));
}

// A draw button: its caption above, the price of the shown gacha below.
void DrawButton(Transform* parent, Groups& groups, const std::string& name, int labelId, int clothPrice,
                int diamondPrice, Color face, Color shade, float x, std::function<void(GachaController&)> draw) {
    const Vector2 size{470, kDrawHeight};
    auto b = MakeButton(parent, name, Tr(labelId), size, face, shade);
    b.obj.transform().Place({0.5f, 0}, size, {x, kDrawBottom}, {0.5f, 0});
    b.label.gameObject().transform().Stretch(24, 80, 24, 8);
    b.label.gameObject().AddComponent<TranslateText>()._targetID = labelId;
    Transform* faceT = &b.face.gameObject().transform();
    auto& cloth = Ui("PriceCloth", faceT);
    cloth.transform().Stretch(30, 14, 30, 100);
    Fill(cloth, Color{1, 1, 1, 0.9f}, 34);
    auto& clothText = Ui("Text", &cloth.transform());
    clothText.transform().Stretch(10, 0, 10, 0);
    TrLabel(clothText, clothPrice, 40, Brown, true);
    groups.Normal(cloth);
    auto& diamond = Ui("PriceDiamond", faceT);
    diamond.transform().Stretch(30, 14, 30, 100);
    Fill(diamond, Color{1, 1, 1, 0.9f}, 34);
    auto& diamondText = Ui("Text", &diamond.transform());
    diamondText.transform().Stretch(10, 0, 10, 0);
    TrLabel(diamondText, diamondPrice, 40, Brown, true);
    groups.Rare(diamond);
    b.obj.AddComponent<BusyWhilePaying>();
    b.button.onClick.AddListener(On(groups.controller, std::move(draw)));
}

// The free draw: usable once an hour; while it cools down a cover shows the time left.
void AdButton(Transform* parent, GachaController& controller) {
    const Vector2 size{960, 150};
    auto b = MakeButton(parent, "AdGachaButton", Tr(TranslationIds::FreeDraw), size, Mint, MintShade);
    b.obj.transform().Place({0.5f, 0}, size, {0, kAdBottom}, {0.5f, 0});
    b.label.gameObject().transform().Stretch(130, 0, 40, 0);
    b.label.gameObject().AddComponent<TranslateText>()._targetID = TranslationIds::FreeDraw;
    auto& icon = Ui("Icon", &b.face.gameObject().transform());
    icon.transform().Place({0, 0.5f}, {96, 96}, {40, 0}, {0, 0.5f});
    SheetPicture(icon, "icons", "icon_ad");

    auto& lock = Ui("AdGachaLock", &b.obj.transform());
    lock.transform().Stretch(0, 0, 0, 0);
    Fill(lock, kLock, size.y / 2);
    auto& lockIcon = Ui("Icon", &lock.transform());
    lockIcon.transform().Place({0, 0.5f}, {84, 84}, {46, 4}, {0, 0.5f});
    SheetPicture(lockIcon, "icons", "icon_timer");
    auto& lockText = Ui("Label", &lock.transform());
    lockText.transform().Place({0, 0.5f}, {500, 100}, {150, 4}, {0, 0.5f});
    TrLabel(lockText, TranslationIds::NextFreeDraw, 40, Color::White(), true).alignment = TextAlign::Left;
    auto& timer = Ui("AdGachaTimer", &lock.transform());
    timer.transform().Place({1, 0.5f}, {220, 100}, {-50, 4}, {1, 0.5f});
    Text& timerText = Label(timer, "", 48, Color::White(), true);

    auto& ad = b.obj.AddComponent<AdButtonController>();
    ad.IsADGacha = true;
    ad._viewObjs = {b.label.gameObject().AsRef(), icon.AsRef()};
    ad._lockObjs = {lock.AsRef()};
    ad._atTimer = MakeRef(&timerText);
    ad.GetTime();  // the cooldown applies to this button: read the last free draw now
    Ref<AdButtonController> adRef = MakeRef(&ad);
    b.button.onClick.AddListener(On(controller, [adRef](GachaController& c) {
        c.DrawGacha_Ads();
        if (AdButtonController* a = adRef.Get()) a->PushAdButton();
    }));
}

// The rate window: a list of every prize row with its chance, scrolled inside a panel.
void DetailWindow(Transform* parent, GachaController& controller) {
    auto& window = Ui("GachaDetail", parent);
    window.transform().Stretch();
    WindowLayer(window);
    Fill(window, kDim, 0, true);
    auto& panel = Ui("DetailPanel", &window.transform());
    panel.transform().Place({0.5f, 0.5f}, {940, 1500}, {0, -40});
    Fill(panel, Panel, 48, true);

    auto& view = Ui("DetailView", &panel.transform());
    view.transform().Stretch(50, 200, 50, 50);
    Fill(view, Cream, 24, true);
    auto& content = Ui("DetailContent", &view.transform());
    content.transform().Place({0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    content.transform().sizeDelta = {0, 3000};
    auto& text = Ui("DetailText", &content.transform());
    text.transform().Stretch(30, 0, 30, 24);
    Text& body = Label(text, "", 36, Brown);
    body.bestFit = false;
    body.alignment = TextAlign::Left;
    body.verticalAlignment = TextVAlign::Top;
    body.lineSpacing = 1.1f;
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = content.AsRef();
    controller._detailContent = content.AsRef();

    auto close = PinkButton(&panel.transform(), "DetailClose", Tr(TranslationIds::Close), {380, 116},
                            ButtonSoundType::buttonclose);
    FromBottom(close.obj, {380, 116}, 50);
    close.label.gameObject().AddComponent<TranslateText>()._targetID = TranslationIds::Close;
    close.button.onClick.AddListener(On(controller, [](GachaController& c) { c.SwitchDetail(false); }));

    controller._detailObject = window.AsRef();
    controller._detailText = MakeRef(&body);
    window.SetActive(false);
}
// A gacha's machine: from kMachineTop down to kMachineBottom above the
// bottom, 560 x 760 on a full-height screen, keeping its shape when shorter.
GameObject& Machine(Transform* parent, const std::string& name, const std::string& sprite) {
    auto& obj = Ui(name, parent);
    Transform& r = obj.transform();
    r.Place({0.5f, 1}, {560, 760}, {0, -kMachineTop}, {0.5f, 1});
    r.anchorMin.y = 0;
    r.sizeDelta.y = -(kMachineTop + kMachineBottom);
    SheetPicture(obj, "gacha", sprite);
    return obj;
}
}  // namespace

void GachaLayout() {
    auto& root = Screen("GachaRoot");
    auto& bg = Ui("Background", &root.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_gacha", false);
    auto& safe = Ui("SafeArea", &root.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    Transform* t = &safe.transform();

    auto& controller = root.AddComponent<GachaController>();
    Groups groups{controller};
    auto& changer = root.AddComponent<SceneChenger>();
    auto& manager = root.AddComponent<GachaManager>();
    manager.sceneChangerObj = root.AsRef();
    manager.sceneChanger = MakeRef(&changer);

    Tab(t, groups, "ClothTab", 1, TranslationIds::Cloth, -230);
    Tab(t, groups, "DiamondTab", 2, TranslationIds::Diamonds, 230);

    groups.Normal(Machine(t, "ClothMachine", "gacha_machine_cloth"));
    groups.Rare(Machine(t, "DiamondMachine", "gacha_machine_diamond"));

    auto rates = MakeButton(t, "RateButton", Tr(TranslationIds::Rates), {220, 96}, Cream, PanelEdge);
    rates.obj.transform().Place({1, 1}, {220, 96}, {-40, -460}, {1, 1});
    rates.label.color = Brown;
    rates.label.fontSize = 38;
    rates.label.gameObject().AddComponent<TranslateText>()._targetID = TranslationIds::Rates;
    rates.button.onClick.AddListener(On(controller, [](GachaController& c) { c.SwitchDetail(true); }));

    DrawButton(t, groups, "SingleButton", TranslationIds::DrawOne, TranslationIds::ClothSinglePrice,
               TranslationIds::DiamondSinglePrice, Pink, PinkShade, -245, [](GachaController& c) { c.DrawGacha(); });
    DrawButton(t, groups, "ElevenButton", TranslationIds::DrawEleven, TranslationIds::ClothElevenPrice,
               TranslationIds::DiamondElevenPrice, Color::Hex(0xB59AE0), Color::Hex(0x9479C2), 245,
               [](GachaController& c) { c.DrawGacha_Eleven(); });
    AdButton(t, controller);

    HomeReturnButton(t, {420, 124}, 90);

    // The rate window covers the whole screen, the header too.
    DetailWindow(&root.transform(), controller);
}
