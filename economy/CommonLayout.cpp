/*
 * Builds the currency header and the advertising manager in code and, through BuildLongLivedUi,
 * whichever long-lived parts do not exist yet. BuildHeader puts CommonCore on the root first, then
 * stores a Ref in it for each element that it has to update. The number labels start empty and the
 * gauge at zero; CommonCore writes the real values from the records when it refreshes. Positions
 * in the header are fixed numbers on a bar 1080 wide, so moving or widening one element means
 * checking its neighbours.
 */
#include "economy/CommonLayout.h"

#include "collection/ItemEffect.h"
#include "collection/ItemEffectLayout.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "economy/ClothShopCore.h"
#include "economy/ClothShopLayout.h"
#include "economy/CommonCore.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "presentation/ButtonSound.h"
#include "presentation/PopupMessage.h"
#include "presentation/Popups.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/TutorialController.h"
#include "presentation/TutorialLayout.h"
#include "presentation/UiKit.h"
#include "services/AdCore.h"

#include <memory>
#include <string>
#include <vector>

namespace CommonLayout {
namespace {

constexpr Color kTrack = Color::Hex(0xEBDACB);
constexpr Color kYellow = Color::Hex(0xFFE07A);

using UiKit::Fill;
using UiKit::SheetPicture;
using UiKit::SheetSprite;
using UiKit::TopLeft;
using UiKit::Ui;

// The header's numbers: bold brown, on one line, shrunk to fit.
Text& HeaderLabel(GameObject& obj, float size, TextAlign align) {
    // The text is left empty here because CommonCore writes it through the Ref that BuildHeader
    // stores. Without wrapping, a long number gets smaller instead of breaking into a second line.
    Text& t = UiKit::Label(obj, "", size, UiKit::Brown, true);
    t.alignment = align;
    t.wrap = false;
    return t;
}

// A round "+" at the right end of a counter.
Button& PlusButton(GameObject& slot, const std::string& name) {
    auto& plus = Ui(name, &slot.transform());
    // Anchored to the middle of the slot's right edge and pushed 14 past it, so 58 of the button's
    // 72 units lie inside the slot.
    plus.transform().Place({1, 0.5f}, {72, 72}, {14, 0}, {1, 0.5f});
    SheetSprite(Fill(plus, kYellow, 36, true), "icons", "icon_plus");
    plus.AddComponent<ButtonSound>();
    return plus.AddComponent<Button>();
}

// A counter: the slot picture, the currency's icon over its left end, the amount and a "+".
struct CounterParts {
    GameObject& slot;
    Text& amount;
};
CounterParts Counter(GameObject& header, const std::string& name, float x, const std::string& icon) {
    auto& slot = Ui(name, &header.transform());
    TopLeft(slot, {250, 80}, x, 44);
    SheetSprite(Fill(slot, UiKit::Panel, 40), "ui", "header_slot");
    auto& iconObj = Ui(name + "Icon", &slot.transform());
    iconObj.transform().Place({0, 0.5f}, {96, 96}, {-26, 2}, {0, 0.5f});
    SheetPicture(iconObj, "icons", icon);
    auto& amount = Ui(name + "Text", &slot.transform());
    // The side margins keep the number clear of its neighbours: the icon reaches 96 - 26 = 70
    // units into the slot from the left and the plus 58 from the right. Of the slot's 250 units,
    // 110 remain for the amount.
    amount.transform().Stretch(72, 6, 68, 6);
    return {slot, HeaderLabel(amount, 40, TextAlign::Right)};
}

// The donation-box icon: still, or bobbing once the box has filled ("IsPlay").
std::shared_ptr<AnimatorController> BoxAnimation() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsPlay", AnimatorParameterType::Bool);
    auto& idle = c->AddState("Idle", 0.2f);
    // Idle sets the same two properties that Play animates, so the box returns to its normal size
    // and upright position even when Play is left in the middle of a bob.
    idle.tracks.push_back(AnimationTrack::Scale("", {{0, {1, 1, 1}}}));
    idle.tracks.push_back(AnimationTrack::RotationZ("", {{0, 0}}));
    auto& play = c->AddState("Play", 1.2f, true);
    play.framesPerSecond = 12;  // an ambient loop: smooth enough at its own rate
    // The first and last keys are equal, here and in the rotation below, so the loop starts again
    // without a visible jump.
    play.tracks.push_back(AnimationTrack::Scale("", {{0, {1, 1, 1}},
                                                     {0.25f, {1.14f, 0.92f, 1}},
                                                     {0.5f, {0.95f, 1.08f, 1}},
                                                     {0.75f, {1.03f, 0.98f, 1}},
                                                     {1, {1, 1, 1}}})
                              .WithCurve(AnimationTrack::Curve::EaseInOut));
    play.tracks.push_back(
        AnimationTrack::RotationZ("", {{0, 0}, {0.2f, -8}, {0.4f, 8}, {0.6f, -4}, {0.8f, 0}, {1, 0}}));
    // The two transitions test the same bool in opposite ways, so the state follows "IsPlay" in
    // both directions. The name must match the parameter added above.
    c->AddTransition("Idle", "Play").If("IsPlay");
    c->AddTransition("Play", "Idle").IfNot("IsPlay");
    c->defaultState = "Idle";
    return c;
}

// The ids of one placement kind for one language: "ads.<kind>.<lang>", else "ads.<kind>", else the house id.
std::vector<std::string> UnitIds(const std::string& kind, const std::string& lang) {
    // An empty setting counts as absent. For "rewardedUnitId" and "ja" the lookups are
    // "ads.rewardedUnitId.ja", then "ads.rewardedUnitId", and the last resort is
    // "house-rewardedUnitId-ja". The result therefore holds exactly one id, and it is not empty.
    const Settings& s = Platform::Config();
    std::string id = s.String("ads." + kind + "." + lang);
    if (id.empty()) id = s.String("ads." + kind);
    if (id.empty()) id = "house-" + kind + "-" + lang;
    return {id};
}

}  // namespace

GameObject& BuildHeader() {
    return GameObject::Instantiate([]() -> GameObject& {
        auto& root = UiKit::Screen("CommonCore", HeaderSortingOrder);
        auto& core = root.AddComponent<CommonCore>();

        auto& safe = Ui("SafeArea", &root.transform());
        safe.transform().Stretch();
        safe.AddComponent<SafeAreaUI>();

        auto& header = Ui("Header", &safe.transform());
        UiKit::FromTop(header, {1080, HeaderHeight}, 0);
        // The bar takes the touches that land on it.
        SheetSprite(Fill(header, UiKit::Panel, 0, true), "ui", "header_bar");

        auto& badge = Ui("RankBadge", &header.transform());
        TopLeft(badge, {148, 148}, 18, 14);
        Image& badgeImage = Fill(badge, kYellow, 74);
        badgeImage.preserveAspect = true;
        SheetSprite(badgeImage, "icons", "icon_rank");
        auto& rank = Ui("RankText", &badge.transform());
        rank.transform().Stretch(30, 30, 30, 38);
        Text& rankText = HeaderLabel(rank, 46, TextAlign::Center);
        core._rank = MakeRef(&rankText);

        auto& expIcon = Ui("ExpIcon", &header.transform());
        TopLeft(expIcon, {54, 54}, 170, 34);
        SheetPicture(expIcon, "icons", "icon_exp");
        auto& exp = Ui("ExpText", &header.transform());
        TopLeft(exp, {240, 54}, 230, 34);
        core._life = MakeRef(&HeaderLabel(exp, 34, TextAlign::Left));

        auto& gauge = Ui("RankGauge", &header.transform());
        TopLeft(gauge, {296, 36}, 172, 98);
        SheetSprite(Fill(gauge, kTrack, 18), "ui", "gauge_bg");
        auto& fill = Ui("Fill", &gauge.transform());
        // An inset of 7 leaves a bar 36 - 14 = 22 high, and the corner radius of 11 is half of
        // that, so its ends are round.
        fill.transform().Stretch(7, 7, 7, 7);
        Image& fillImage = Fill(fill, UiKit::Pink, 11);
        // The gauge grows by fillAmount and not by width: CommonCore sets the share of the
        // threshold reached. It starts at 0, so no progress shows before the first refresh.
        fillImage.fillMethod = FillMethod::Horizontal;
        fillImage.fillAmount = 0;
        SheetSprite(fillImage, "ui", "gauge_fill_exp");
        core._rankGauge = MakeRef(&fillImage);

        // The counters only just fit. The gauge ends at 172 + 296 = 468 and the cloth icon starts
        // at 500 - 26 = 474; the cloth plus ends at 764 and the diamond icon starts at 774; the
        // diamond plus ends at 1064 of 1080.
        CounterParts cloth = Counter(header, "Cloth", 500, "icon_cloth");
        core._paper = MakeRef(&cloth.amount);
        // The listener holds a Ref and looks the core up on each click, so a click after the core
        // is gone does nothing.
        Ref<CommonCore> self = MakeRef(&core);
        PlusButton(cloth.slot, "ClothPlus").onClick.AddListener([self] {
            if (CommonCore* c = self.Get()) c->OpenClothShop();
        });
        CounterParts diamond = Counter(header, "Diamond", 800, "icon_diamond");
        core._diamond = MakeRef(&diamond.amount);
        PlusButton(diamond.slot, "DiamondPlus").onClick.AddListener([] {
            // The text is looked up at the click and not while building, because the header
            // outlives scene changes. The inner lambda keeps its own copy for the popup.
            const std::string text = UiKit::Tr(TranslationIds::GetDiamondsInShop);
            TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [text](PopupMessage& p) { p.Init(text); });
        });

        // A child of the safe area and not of the bar, since it hangs below it: the centre lies
        // 254 units from the top, so the icon spans 192 to 316.
        auto& box = Ui("Bokinbako", &safe.transform());
        // Below the bar's right end; turns about its centre.
        box.transform().Place({1, 1}, {124, 124}, {-84, -(HeaderHeight + 54)}, {0.5f, 0.5f});
        SheetPicture(box, "icons", "icon_bokinbako");
        auto& boxAnim = box.AddComponent<Animator>();
        boxAnim.controller = BoxAnimation();
        core._bokinbako = MakeRef(&boxAnim);
        return root;
    });
}

GameObject& BuildAdCore() {
    auto& obj = GameObject::Create("AdCore");
    auto& ads = obj.AddComponent<AdCore>();
    ads.reward_JP = UnitIds("rewardedUnitId", "ja");
    ads.reward_EN = UnitIds("rewardedUnitId", "en");
    ads.interstitial_JP = UnitIds("interstitialUnitId", "ja");
    ads.interstitial_EN = UnitIds("interstitialUnitId", "en");
    return obj;
}

}  // namespace CommonLayout

void BuildLongLivedUi() {
    if (!CommonCore::Instance()) CommonLayout::BuildHeader();
    if (!ClothShopCore::Instance()) ClothShopLayout::Build();
    // ItemEffect is found through its static Ref main and not through an Instance() call. It is
    // also the one part that is marked here to survive scene changes, right after it is built.
    if (!ItemEffect::main.Get()) {
        GameObject& reveal = ItemEffectLayout::Build();
        GameObject::DontDestroyOnLoad(&reveal);
    }
    if (!AdCore::Instance()) CommonLayout::BuildAdCore();
    if (!TutorialController::Instance()) TutorialLayout::Build();
}
