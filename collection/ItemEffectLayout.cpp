/*
 * Builds the reveal's object tree in code and gives the ItemEffect component references to the
 * parts it works with. The root carries the component and the Animator; below it, "Panel" holds
 * the dimmed backdrop and a "Content" block with ribbon, picture, name plate and OK button.
 * PanelAnimation() finds its targets by path, so the names "Panel" and "Content" and their nesting
 * must match the paths in its tracks. Both close controls end in the same StopAnimation() call.
 */
#include "collection/ItemEffectLayout.h"

#include "collection/ItemEffect.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/TranslationIds.h"
#include "platform/GameObject.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "presentation/ButtonSound.h"
#include "presentation/UiKit.h"

#include <memory>
#include <string>

namespace ItemEffectLayout {
namespace {

// Alpha 0.6 leaves the screen behind the backdrop partly visible.
constexpr Color kDim{0.24f, 0.16f, 0.12f, 0.6f};

using UiKit::Fill;
using UiKit::Ui;

// The reveal's words: bold and centred, shrunk to fit down to 24 px.
Text& RevealLabel(GameObject& obj, float size, Color color) {
    Text& t = UiKit::Label(obj, "", size, color, true);
    t.minFontSize = 24;
    return t;
}

// Centre of the content block plus offset (y up).
void At(GameObject& obj, Vector2 size, Vector2 offset) { obj.transform().Place({0.5f, 0.5f}, size, offset); }

// Read once, while the panel is built. The translation is asked for only after the master data is
// initialised; before that, or when it comes back empty, the button reads "OK".
std::string OkText() {
    if (!SVC::MasterData().IsInitedMasterData()) return "OK";
    const std::string text = UiKit::Tr(TranslationIds::Ok);
    return text.empty() ? "OK" : text;
}

// Closed (nothing shown) -> Open (pops in) -> Close (fades out, then PlayAfterAction) -> Closed.
std::shared_ptr<AnimatorController> PanelAnimation() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsPlay", AnimatorParameterType::Bool);
    auto& closed = c->AddState("Closed", 0.1f);
    // Each state sets the Panel's active flag itself: Closed turns it off, while Open and Close
    // keep it on, so the fade-out can still be seen.
    closed.tracks.push_back(AnimationTrack::Active("Panel", {{0, false}}));
    auto& open = c->AddState("Open", 0.4f);
    open.tracks.push_back(AnimationTrack::Active("Panel", {{0, true}}));
    open.tracks.push_back(AnimationTrack::Alpha("Panel", {{0, 0}, {0.5f, 1}}));
    // The content grows from 0.4 past its full size to 1.08 at key 0.7, then settles at 1. The
    // alpha is already full at key 0.5, so the overshoot is seen at full opacity.
    open.tracks.push_back(
        AnimationTrack::Scale("Panel/Content", {{0, {0.4f, 0.4f, 1}}, {0.7f, {1.08f, 1.08f, 1}}, {1, {1, 1, 1}}})
            .WithCurve(AnimationTrack::Curve::EaseInOut));
    auto& close = c->AddState("Close", 0.25f);
    close.tracks.push_back(AnimationTrack::Active("Panel", {{0, true}}));
    close.tracks.push_back(AnimationTrack::Alpha("Panel", {{0, 1}, {1, 0}}));
    close.tracks.push_back(AnimationTrack::Scale("Panel/Content", {{0, {1, 1, 1}}, {1, {0.7f, 0.7f, 1}}}));
    // Placed on the last key of Close, where the alpha has reached 0, so the follow-up comes after
    // the fade and not during it.
    close.events.push_back({1.0f, "PlayAfterAction"});
    // IsPlay alone steers the cycle: true leads to Open from Closed or from a running Close, false
    // leads from Open to Close. Close then goes on to Closed by itself at its end.
    c->AddTransition("Closed", "Open").If("IsPlay");
    c->AddTransition("Open", "Close").IfNot("IsPlay");
    c->AddTransition("Close", "Open").If("IsPlay");
    c->AddTransition("Close", "Closed").ExitTime(1);
    c->defaultState = "Closed";
    return c;
}

}  // namespace

GameObject& Build() {
    return GameObject::Instantiate([]() -> GameObject& {
        auto& root = UiKit::Screen("ItemEffect", SortingOrder);
        auto& effect = root.AddComponent<ItemEffect>();
        root.AddComponent<Animator>().controller = PanelAnimation();
        // The click listeners hold this reference instead of a plain pointer and check it on each
        // call, so a tap after the component has gone does nothing.
        Ref<ItemEffect> self = MakeRef(&effect);
        auto stop = [self] {
            if (ItemEffect* e = self.Get()) e->StopAnimation();
        };

        // The Animator and the ItemEffect sit on the root, outside the object that the Closed
        // state switches off. Moving them into the Panel would deactivate them with it.
        auto& panel = Ui("Panel", &root.transform());
        panel.transform().Stretch();
        // Lets the Panel's alpha tracks fade the backdrop and the content together.
        panel.AddComponent<CanvasGroup>();
        // A tap anywhere dismisses, as the OK button does.
        auto& dim = Ui("Dim", &panel.transform());
        dim.transform().Stretch();
        Fill(dim, kDim, 0, true);
        dim.AddComponent<Button>().onClick.AddListener(stop);

        // A sibling of the backdrop, so the scale tracks on "Panel/Content" resize the reveal
        // while the backdrop keeps covering the screen.
        auto& content = Ui("Content", &panel.transform());
        At(content, {1000, 1400}, {0, 40});

        auto& spin = Ui("Spin", &content.transform());
        At(spin, {1000, 1000}, {0, 90});
        // The rays and the ribbon come from the reveal's sheet, loaded while a reveal plays.
        Image& spinImage = Fill(spin, Color::Clear());
        effect.m_SpinObject = spin.AsRef();
        effect.m_SpinImage = MakeRef(&spinImage);

        // Centred at 560 and 169 high, the ribbon reaches up to 644.5, inside the content's upper
        // edge at 700.
        auto& ribbon = Ui("Ribbon", &content.transform());
        At(ribbon, {760, 169}, {0, 560});
        effect.m_RibbonImage = MakeRef(&Fill(ribbon, UiKit::Pink, 40));
        auto& title = Ui("Title", &ribbon.transform());
        title.transform().Stretch(110, 40, 110, 30);
        effect.m_ItemTitle = MakeRef(&RevealLabel(title, 58, Color::White()));

        auto& tile = Ui("Tile", &content.transform());
        At(tile, {540, 540}, {0, 90});
        Image& tileImage = Fill(tile, Color::White(), 40);
        tileImage.preserveAspect = true;
        effect._tileObject = tile.AsRef();
        effect._tileImage = MakeRef(&tileImage);
        // Starts inactive, so the item picture stands without a tile until the tile is switched on
        // through the reference stored above.
        tile.SetActive(false);

        // At 380 high and centred at 56, the item spans -134 to 246 and stays inside the tile's
        // -180 to 360.
        auto& item = Ui("Item", &content.transform());
        // Below the tile's rarity badge (its upper-left corner).
        At(item, {380, 380}, {0, 56});
        Image& itemImage = Fill(item, Color::White());
        itemImage.preserveAspect = true;
        effect.m_ItemImage = MakeRef(&itemImage);

        // A larger shape behind the plate makes its border. The edge spans -389 to -243 and the
        // plate -375 to -245, so 2 px show above, 14 below and 8 at each side. It is created first
        // so that the plate covers it.
        auto& plateEdge = Ui("NamePlateEdge", &content.transform());
        At(plateEdge, {816, 146}, {0, -316});
        Fill(plateEdge, UiKit::PanelEdge, 60);
        auto& plate = Ui("NamePlate", &content.transform());
        At(plate, {800, 130}, {0, -310});
        Fill(plate, UiKit::Panel, 56);
        auto& name = Ui("Name", &plate.transform());
        name.transform().Stretch(40, 10, 40, 10);
        effect.m_ItemName = MakeRef(&RevealLabel(name, 50, UiKit::Brown));

        const Vector2 okSize{420, 132};
        UiKit::ButtonParts ok =
            UiKit::PinkButton(&content.transform(), "ItemEffectOk", OkText(), okSize, ButtonSoundType::buttonclose);
        At(ok.obj, okSize, {0, -520});
        // Bigger than a popup's button: a deeper lower edge and larger words.
        ok.face.transform().Stretch(0, 10, 0, 0);
        // Half of the face's height after the 10 px inset: (132 - 10) / 2 = 61, which gives fully
        // round ends. Change it together with the inset above.
        ok.face.cornerRadius = (okSize.y - 10) / 2;
        ok.label.fontSize = 50;
        ok.label.minFontSize = 24;
        ok.button.onClick.AddListener(stop);
        return root;
    });
}

}  // namespace ItemEffectLayout
