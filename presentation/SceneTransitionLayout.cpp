/*
 * Builds the object tree and the animation graphs of the scene cover. The public function runs
 * Build inside Instantiate; Build creates the canvas and its children, gives the cover and the
 * loading screen an animator controller each, and adds SceneTransition last with the settings and
 * references it needs. From then on SceneTransition drives both graphs through the Method, In and
 * Out parameters, so those names must match the strings it sends.
 */
#include "presentation/SceneTransitionLayout.h"

#include "core/TranslationIds.h"
#include "platform/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SceneTransition.h"
#include "presentation/TranslateText.h"

#include <memory>
#include <string>

namespace {

constexpr int kSortingOrder = 1000;  // above every popup
constexpr float kCanvasH = 1920;
constexpr Color kPanel = Color::Hex(0xFFF6E9, 0.95f);
constexpr Color kBrown = Color::Hex(0x6B4A3A);
constexpr Color kDots[3] = {Color::Hex(0xF59AB5), Color::Hex(0xF7C873), Color::Hex(0x8FD3C1)};
constexpr float kDotSize = 26;
// Measured between dot centres: 44 less the 26 of a dot leaves 18 clear.
constexpr float kDotGap = 44;

using Curve = AnimationTrack::Curve;

// The cover's states. Every state poses both tracks, so a fade never starts
// from a curtain's position or the other way round.
std::shared_ptr<AnimatorController> CoverController() {
    // The states last 1 and SceneTransition sets this animator's speed to 1 / transitionDuration.
    // A duration of 0.5 therefore plays a state at speed 2, in half a second.
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Method", AnimatorParameterType::Int, 0);
    c->AddParameter("In", AnimatorParameterType::Trigger);
    c->AddParameter("Out", AnimatorParameterType::Trigger);

    auto pose = [](AnimatorState& s, std::vector<std::pair<float, Vector3>> pos,
                   std::vector<std::pair<float, float>> alpha) {
        s.tracks.push_back(AnimationTrack::Position("", std::move(pos)).WithCurve(Curve::EaseInOut));
        s.tracks.push_back(AnimationTrack::Alpha("", std::move(alpha)).WithCurve(Curve::EaseInOut));
    };
    pose(c->AddState("Closed", 1), {{0, {0, 0, 0}}}, {{0, 1}});
    pose(c->AddState("Opened", 1), {{0, {0, 0, 0}}}, {{0, 0}});
    // The curtain comes down from one canvas height above, and FillOut carries it on to one height
    // below, so it crosses the screen in a single direction.
    pose(c->AddState("FillIn", 1), {{0, {0, kCanvasH, 0}}, {1, {0, 0, 0}}}, {{0, 1}});
    pose(c->AddState("FillOut", 1), {{0, {0, 0, 0}}, {1, {0, -kCanvasH, 0}}}, {{0, 1}});
    pose(c->AddState("FadeIn", 1), {{0, {0, 0, 0}}}, {{0, 0}, {1, 1}});
    pose(c->AddState("FadeOut", 1), {{0, {0, 0, 0}}}, {{0, 1}, {1, 0}});
    // Closed reacts to Out alone, so the start-up cover leaves through the same transitions as any
    // later opening.
    c->defaultState = "Closed";

    // In is accepted while the cover is still leaving, so a change that starts during an opening
    // need not wait for Opened. Method picks the style: 0 slides, 1 fades.
    for (const char* from : {"Opened", "FillOut", "FadeOut"}) {
        c->AddTransition(from, "FillIn").If("In").Equals("Method", 0);
        c->AddTransition(from, "FadeIn").If("In").Equals("Method", 1);
    }
    // The mirror case: Out is accepted from a half-closed cover as well as from Closed.
    for (const char* from : {"Closed", "FillIn", "FadeIn"}) {
        c->AddTransition(from, "FillOut").If("Out").Equals("Method", 0);
        c->AddTransition(from, "FadeOut").If("Out").Equals("Method", 1);
    }
    // These carry no trigger: once a moving state has played to its end, it settles into the
    // matching resting state by itself.
    c->AddTransition("FillIn", "Closed").ExitTime(1);
    c->AddTransition("FadeIn", "Closed").ExitTime(1);
    c->AddTransition("FillOut", "Opened").ExitTime(1);
    c->AddTransition("FadeOut", "Opened").ExitTime(1);
    return c;
}

// The loading screen fades as a whole (its canvas group); while shown, the
// three dots hop one after another, once a second.
std::shared_ptr<AnimatorController> LoadingController(const TransitionSettings& settings) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Method", AnimatorParameterType::Int, 1);
    c->AddParameter("In", AnimatorParameterType::Trigger);
    c->AddParameter("Out", AnimatorParameterType::Trigger);

    c->AddState("Hidden", 1).tracks.push_back(AnimationTrack::Alpha("", {{0, 0}}));
    c->AddState("FadeIn", 1).tracks.push_back(AnimationTrack::Alpha("", {{0, 0}, {1, 1}}));
    c->AddState("FadeOut", 1).tracks.push_back(AnimationTrack::Alpha("", {{0, 1}, {1, 0}}));
    // For a duration of 0.5 the animator runs at 2 and this state at 0.5, which multiply to 1.
    auto& shown = c->AddState("Shown", 1, true);
    // The animator runs at 1 / loadingScreenTransitionDuration; this state keeps one hop cycle a second.
    shown.speed = settings.loadingScreenTransitionDuration > 0 ? settings.loadingScreenTransitionDuration : 1;
    shown.tracks.push_back(AnimationTrack::Alpha("", {{0, 1}}));
    for (int i = 0; i < 3; ++i) {
        // The track writes x as well as y, so x has to repeat the dot's resting offset from Build:
        // -44, 0 or 44. Otherwise the dots would jump sideways when the state begins.
        const float x = (i - 1) * kDotGap;
        // The dots start at 0.1, 0.25 and 0.4, rise 22 within 0.12 and are down again 0.24 after
        // their start. Each following dot leaves before the one ahead has landed; the last lands
        // at 0.64, and the rest of the cycle is a pause.
        const float t0 = 0.1f + 0.15f * static_cast<float>(i);
        shown.tracks.push_back(
            AnimationTrack::Position("Panel/Dot" + std::to_string(i),
                                     {{t0, {x, 0, 0}}, {t0 + 0.12f, {x, 22, 0}}, {t0 + 0.24f, {x, 0, 0}}})
                .WithCurve(Curve::EaseInOut));
    }
    c->defaultState = "Hidden";

    for (const char* from : {"Hidden", "FadeOut"}) c->AddTransition(from, "FadeIn").If("In");
    // Out is accepted during FadeIn too, so a load that ends while the screen is still appearing
    // need not wait for Shown.
    for (const char* from : {"Shown", "FadeIn"}) c->AddTransition(from, "FadeOut").If("Out");
    c->AddTransition("FadeIn", "Shown").ExitTime(1);
    c->AddTransition("FadeOut", "Hidden").ExitTime(1);
    return c;
}

GameObject& Ui(const std::string& name, Transform* parent) { return GameObject::Create(name, parent, true); }

Image& Circle(const std::string& name, Transform& parent, Vector2 anchor, float size, Vector2 offset, Color color) {
    auto& obj = Ui(name, &parent);
    obj.transform().Place(anchor, {size, size}, offset);
    auto& image = obj.AddComponent<Image>();
    image.color = color;
    // A radius of half the side turns the square image into a disc.
    image.cornerRadius = size / 2;
    image.raycastTarget = false;
    return image;
}

// Scalloped top and bottom edges (the curtain's leading and trailing edges) and
// a big paw print in a deeper shade in the middle.
void CoverDecor(GameObject& cover, Color color) {
    // Green and blue are cut more than red, so the shade turns warmer as well as darker: white
    // becomes (0.94, 0.84, 0.88). Alpha is fixed at 1, whatever the cover colour's own alpha.
    const Color deep{color.r * 0.94f, color.g * 0.84f, color.b * 0.88f, 1};
    constexpr int kScallops = 12;
    // 1080 / 12 = 90, so the discs meet side by side across the canvas width.
    constexpr float kScallop = 1080.0f / kScallops;
    for (int i = 0; i < kScallops; ++i) {
        // The half step anchors each disc in the middle of its twelfth: about 0.042 for the first
        // and 0.958 for the last.
        const float x = (static_cast<float>(i) + 0.5f) / kScallops;
        Circle("EdgeTop" + std::to_string(i), cover.transform(), {x, 1}, kScallop, {}, color);
        Circle("EdgeBottom" + std::to_string(i), cover.transform(), {x, 0}, kScallop, {}, color);
    }
    auto& paw = Ui("Paw", &cover.transform());
    // The pad and toes are placed relative to this box, so moving or scaling it carries the whole
    // paw along.
    paw.transform().Place({0.5f, 0.5f}, {360, 360}, {0, 80});
    Circle("Pad", paw.transform(), {0.5f, 0.5f}, 170, {0, -60}, deep);
    const Vector2 toes[4] = {{-120, 40}, {-45, 115}, {45, 115}, {120, 40}};
    for (int i = 0; i < 4; ++i) Circle("Toe" + std::to_string(i), paw.transform(), {0.5f, 0.5f}, 78, toes[i], deep);
}

// The order of creation sets the layering: the blocker lies lowest, the cover above it and the
// loading screen on top.
GameObject& Build(const TransitionSettings& settings) {
    auto& root = Ui("SceneTransition", nullptr);
    root.AddComponent<Canvas>().sortingOrder = kSortingOrder;

    auto& blocker = Ui("TouchBlocker", &root.transform());
    blocker.transform().Stretch();
    auto& blockerImage = blocker.AddComponent<Image>();
    blockerImage.color = Color::Clear();
    blockerImage.raycastTarget = true;

    auto& cover = Ui("TransitionCover", &root.transform());
    cover.transform().Stretch();
    auto& coverImage = cover.AddComponent<Image>();
    coverImage.color = settings.transitionColor;
    coverImage.raycastTarget = true;  // closed until the first screen is revealed
    // The whole cover fades as one (its wavy edges and the paw too).
    cover.AddComponent<CanvasGroup>();
    // The decoration copies the colour while it is built. SceneTransition recolours just the cover
    // image when it wakes, so a different colour set there would leave the edges and the paw as
    // they are.
    CoverDecor(cover, settings.transitionColor);
    auto& coverAnim = cover.AddComponent<Animator>();
    coverAnim.controller = CoverController();

    auto& loading = Ui("LoadingScreen", &root.transform());
    loading.transform().Stretch();
    auto& group = loading.AddComponent<CanvasGroup>();
    // Matches the Hidden state, so the panel is unseen even before its animator has applied a
    // pose.
    group.alpha = 0;
    group.blocksRaycasts = false;  // the cover beneath takes the touches
    auto& panel = Ui("Panel", &loading.transform());
    panel.transform().Place({0.5f, 0}, {460, 150}, {0, 260});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.color = kPanel;
    // Half the panel's height of 150, which makes its short ends fully round.
    panelImage.cornerRadius = 75;
    panelImage.raycastTarget = false;
    auto& label = Ui("LoadingText", &panel.transform());
    label.transform().Place({0.5f, 1}, {420, 64}, {0, -48});
    auto& text = label.AddComponent<Text>();
    text.fontSize = 38;
    text.color = kBrown;
    text.bold = true;
    text.alignment = TextAlign::Center;
    text.verticalAlignment = TextVAlign::Middle;
    // The label gets its wording through this id, so no text is set here.
    label.AddComponent<TranslateText>()._targetID = TranslationIds::LoadingScreen;
    for (int i = 0; i < 3; ++i) {
        // LoadingController finds the dots by the path Panel/Dot0 to Panel/Dot2; renaming or
        // reparenting them here would leave its hop tracks without a target.
        auto& dot = Ui("Dot" + std::to_string(i), &panel.transform());
        dot.transform().Place({0.5f, 0}, {kDotSize, kDotSize}, {(i - 1) * kDotGap, 0}, {0.5f, 0});
        auto& dotImage = dot.AddComponent<Image>();
        dotImage.color = kDots[i];
        dotImage.cornerRadius = kDotSize / 2;
        dotImage.raycastTarget = false;
    }
    auto& loadingAnim = loading.AddComponent<Animator>();
    loadingAnim.controller = LoadingController(settings);

    // Last, so the animators exist and have their controllers when it wakes.
    auto& transition = root.AddComponent<SceneTransition>();
    // Awake reads these settings and references for the cover's colour, both animator speeds and
    // the Method values, so they must be filled in before it runs.
    transition.settings = settings;
    transition.loadingScreen = loading.AsRef();
    transition.imageTransition = MakeRef(&coverImage);
    transition.touchBlocker = MakeRef(&blockerImage);
    transition.transitionAnim = MakeRef(&coverAnim);
    transition.loadingScreenAnim = MakeRef(&loadingAnim);
    return root;
}

}  // namespace

// A further call while an instance lives builds a second tree, whose root SceneTransition destroys
// as it wakes.
GameObject& SceneTransitionLayout(const TransitionSettings& settings) {
    // Built as one piece: every component wakes once all fields are set.
    return GameObject::Instantiate([&]() -> GameObject& { return Build(settings); });
}
