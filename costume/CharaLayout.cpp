/*
 * Builds the character's object tree and the two animation controllers that move it. BuildMyChara
 * creates the root, the rig and the head group, and stores a reference to each piece in the
 * MyCharaManager it returns. Sprites are layered by their place in one list of names, not by their
 * place in the tree. The animation tracks find their objects by path, so the names given to
 * objects here and the paths in the controllers must change together.
 */
#include "costume/CharaLayout.h"

#include "core/TavloExtensions.h"
#include "costume/MyCharaManager.h"
#include "platform/AssetLoader.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>

namespace CharaLayout {

// Built on the first call and shared afterwards. Inserting a name moves every later piece one
// order up, so code that relies on fixed sorting numbers has to follow.
const std::vector<std::string>& DrawOrder() {
    static const std::vector<std::string> order = {
        "HairBack",    "Tail",           "_topBack",       "Body",           "_shoesL",    "_shoesR",  "_bottoms_L1",
        "_bottoms_R1", "_bottoms_L1_sp", "_bottoms_R1_sp", "_bottoms",       "_tops",      "_tops_L1", "_tops_R1",
        "_tops_L2",    "_tops_R2",       "_braceletLeft",  "_braceletRight", "_accesoryB", "Head",     "Eye",
        "HairFront",   "EarLeft",        "EarRight",       "_accesoryT"};
    return order;
}

// With baseOrder 100, "Body" is at index 3 and gets 103. A name that is not in the list gets the
// list's size, 25, and so lands in front of every listed piece.
int SortingOrderOf(const std::string& piece, int baseOrder) {
    const auto& order = DrawOrder();
    const auto it = std::find(order.begin(), order.end(), piece);
    return baseOrder + static_cast<int>(it - order.begin());
}

std::shared_ptr<AnimatorController> BodyController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsPlay", AnimatorParameterType::Trigger);
    c->AddParameter("IsDressUp", AnimatorParameterType::Trigger);

    // Standing: a slow breath, the head bobbing with it.
    auto& idle = c->AddState("DressUp", 3.0f, true);
    idle.framesPerSecond = 12;  // a breath this slow looks the same at its own rate
    // Key times are fractions of the state's length: 0.5 is 1.5 s into the 3 s breath. The last
    // key equals the first, so the loop has no jump.
    idle.tracks.push_back(AnimationTrack::Scale("Rig", {{0, {1, 1, 1}}, {0.5f, {1.006f, 1.014f, 1}}, {1, {1, 1, 1}}})
                              .WithCurve(AnimationTrack::Curve::EaseInOut));
    // These constant tracks, and the one for the eyes below, undo the turning pose: "Play" moves
    // the same properties, and without them nothing in this state would bring the rig and eyes
    // back to rest.
    idle.tracks.push_back(AnimationTrack::Position("Rig", {{0, {0, 0, 0}}, {1, {0, 0, 0}}}));
    idle.tracks.push_back(AnimationTrack::RotationZ("Rig", {{0, 0}, {1, 0}}));
    // The head sinks slightly while the rig stretches, which softens its rise. A point at height
    // 7.82 goes to (7.82 - 0.025) * 1.014, about 7.90, instead of 7.93.
    idle.tracks.push_back(
        AnimationTrack::Position("Rig/HeadGroup", {{0, {0, 0, 0}}, {0.5f, {0, -0.025f, 0}}, {1, {0, 0, 0}}})
            .WithCurve(AnimationTrack::Curve::EaseInOut));
    idle.tracks.push_back(AnimationTrack::Position("Rig/HeadGroup/Eye", {{0, {0, 0, 0}}, {1, {0, 0, 0}}}));

    // Turning, 60 frames: frame 0 leans and looks to the right of the
    // picture, frame 59 to the left; she is lifted a little, as if picked up.
    // The state does not play by itself: the scrub holds it on a frame.
    auto& turn = c->AddState("Play", 1.0f, false);
    turn.speed = 0;
    turn.tracks.push_back(
        AnimationTrack::RotationZ("Rig", {{0, -6}, {0.5f, 0}, {1, 6}}).WithCurve(AnimationTrack::Curve::EaseInOut));
    turn.tracks.push_back(
        AnimationTrack::Position("Rig", {{0, {0.05f, 0.18f, 0}}, {0.5f, {0, 0.22f, 0}}, {1, {-0.05f, 0.18f, 0}}}));
    turn.tracks.push_back(AnimationTrack::Scale("Rig", {{0, {0.97f, 1, 1}}, {0.5f, {1, 1, 1}}, {1, {0.97f, 1, 1}}}));
    // The eyes hang below the head group, so their offsets add up: at the first frame the head is
    // 0.14 to the right and the eyes 0.14 + 0.09 = 0.23. Features that shift further than the head
    // make the flat picture seem to turn.
    turn.tracks.push_back(
        AnimationTrack::Position("Rig/HeadGroup", {{0, {0.14f, 0, 0}}, {0.5f, {0, 0, 0}}, {1, {-0.14f, 0, 0}}}));
    turn.tracks.push_back(
        AnimationTrack::Position("Rig/HeadGroup/Eye", {{0, {0.09f, 0, 0}}, {0.5f, {0, 0, 0}}, {1, {-0.09f, 0, 0}}}));

    // Both transitions start from any state and may enter the state that is already current, so a
    // repeated trigger starts it again instead of being ignored.
    auto& toPlay = c->AddTransition(AnimatorController::AnyState, "Play").If("IsPlay");
    toPlay.canTransitionToSelf = true;
    auto& toIdle = c->AddTransition(AnimatorController::AnyState, "DressUp").If("IsDressUp");
    toIdle.canTransitionToSelf = true;
    c->defaultState = "DressUp";
    return c;
}

std::shared_ptr<AnimatorController> BlinkController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsPlay1", AnimatorParameterType::Trigger);
    c->AddParameter("IsPlay2", AnimatorParameterType::Trigger);

    // Each key switches a picture on or off and holds until the next key. The three lists of a
    // state must be edited together, so that exactly one eye picture is on at any moment; a gap
    // would show a face without eyes.
    auto eyes = [](AnimatorState& s, std::vector<std::pair<float, bool>> open, std::vector<std::pair<float, bool>> half,
                   std::vector<std::pair<float, bool>> closed) {
        s.tracks.push_back(AnimationTrack::Active("EyeOpen", std::move(open)));
        s.tracks.push_back(AnimationTrack::Active("EyeHalf", std::move(half)));
        s.tracks.push_back(AnimationTrack::Active("EyeClose", std::move(closed)));
    };
    auto& open = c->AddState("Open", 1.0f, true);
    eyes(open, {{0, true}}, {{0, false}}, {{0, false}});
    // Half, closed, half, open.
    auto& once = c->AddState("Blink1", 0.2f, false);
    once.framesPerSecond = 30;  // ambient: a window wakes for its steps, a resting screen skips it
    // Over 0.2 s this gives half until 50 ms, closed until 120 ms, half until 160 ms, then open.
    eyes(once, {{0, false}, {0.8f, true}}, {{0, true}, {0.25f, false}, {0.6f, true}, {0.8f, false}},
         {{0, false}, {0.25f, true}, {0.6f, false}});
    // The same twice.
    auto& twice = c->AddState("Blink2", 0.42f, false);
    twice.framesPerSecond = 30;
    // Over 0.42 s the first blink ends at about 160 ms, the eyes stay open until 210 ms, and the
    // second blink ends at about 378 ms.
    eyes(twice, {{0, false}, {0.38f, true}, {0.5f, false}, {0.9f, true}},
         {{0, true},
          {0.12f, false},
          {0.28f, true},
          {0.38f, false},
          {0.5f, true},
          {0.62f, false},
          {0.78f, true},
          {0.9f, false}},
         {{0, false}, {0.12f, true}, {0.28f, false}, {0.62f, true}, {0.78f, false}});

    c->AddTransition(AnimatorController::AnyState, "Blink1").If("IsPlay1").canTransitionToSelf = true;
    c->AddTransition(AnimatorController::AnyState, "Blink2").If("IsPlay2").canTransitionToSelf = true;
    // Both blinks finish with the open picture on, so the change to "Open" at the end of the state
    // cannot be seen.
    c->AddTransition("Blink1", "Open").ExitTime(1);
    c->AddTransition("Blink2", "Open").ExitTime(1);
    c->defaultState = "Open";
    return c;
}

namespace {

struct Builder {
    int baseOrder;

    // orderOf lets a piece sort under another name. The three eye pictures use it to share the
    // place of "Eye"; their own names are not in the draw order and would put them in front of the
    // hair.
    Ref<SpriteRenderer> Piece(const std::string& name, Transform* parent, const std::string& orderOf = "") {
        auto& obj = GameObject::Create(name, parent);
        auto& sprite = obj.AddComponent<SpriteRenderer>();
        sprite.sortingOrder = SortingOrderOf(orderOf.empty() ? name : orderOf, baseOrder);
        return MakeRef(&sprite);
    }
};

// The sparkle: a burst of twinkles that rise a little and fade.
void AddSparkle(GameObject& root, MyCharaManager& chara, int order) {
    auto& obj = GameObject::Create("Sparkle", &root.transform());
    auto& ps = obj.AddComponent<ParticleSystem>();
    // With no play on awake, no loop and a rate of 0, the system emits nothing by itself; the
    // twinkles have to be requested through chara._sparkle.
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0;
    ps.startLifetime = 0.8f;
    ps.startSpeed = 1.1f;
    ps.startSize = 0.36f;
    ps.endSizeFactor = 0.2f;
    ps.gravity = -0.6f;
    ps.shapeRadius = 0.25f;
    ps.startColor = Color::White();
    // The end colour is white with alpha 0, so the twinkles fade without turning darker.
    ps.endColor = Color(1, 1, 1, 0);
    ps.sortingOrder = order;
    chara._sparkle = MakeRef(&ps);
    // Without the picture the particle system still exists, so chara._sparkle is set either way.
    if (!Platform::Services().assets || !Platform::Assets().Exists("effects")) return;
    auto sprites = std::make_shared<std::vector<Sprite>>();
    Ref<ParticleSystem> target = MakeRef(&ps);
    // The callback may run after this function has returned: it shares ownership of the sprite
    // list, and it looks the system up again because the character may be gone by then.
    TavloExtensions::LoadSplitSprites(sprites, "effects", [sprites, target] {
        ParticleSystem* system = target.Get();
        if (!system) return;
        for (const Sprite& s : *sprites)
            if (s.name == "fx_sparkle") system->sprite = s;
    });
}

}  // namespace

MyCharaManager& BuildMyChara(Transform* parent, Vector3 position, float scale, int baseOrder) {
    auto& root = GameObject::Create("MyChara", parent);
    root.transform().localPosition = position;
    root.transform().localScale = {scale, scale, 1};
    // This animator sits on the root, so its tracks start with "Rig". The blink animator sits on
    // "Eye" and names the pictures directly.
    auto& body = root.AddComponent<Animator>();
    body.controller = BodyController();
    auto& chara = root.AddComponent<MyCharaManager>();
    chara._anim = MakeRef(&body);

    Builder b{baseOrder};
    auto& rig = GameObject::Create("Rig", &root.transform());
    Transform* r = &rig.transform();

    // The tail object is its own pivot: _tell and bodyParts["Tail"] refer to the same object, so
    // moving one moves the other.
    auto tail = b.Piece("Tail", r);
    tail->transform().localPosition = TailRoot;
    chara._tell = MakeRef(&tail->gameObject());
    chara.bodyParts["Tail"] = tail;

    chara._topBack = b.Piece("_topBack", r);
    chara.bodyParts["Body"] = b.Piece("Body", r);
    chara._shoesL = b.Piece("_shoesL", r);
    chara._shoesR = b.Piece("_shoesR", r);
    chara._bottoms_L1 = b.Piece("_bottoms_L1", r);
    chara._bottoms_R1 = b.Piece("_bottoms_R1", r);
    chara._bottoms_L1_sp = b.Piece("_bottoms_L1_sp", r);
    chara._bottoms_R1_sp = b.Piece("_bottoms_R1_sp", r);
    chara._bottoms = b.Piece("_bottoms", r);
    chara._tops = b.Piece("_tops", r);
    chara._tops_L1 = b.Piece("_tops_L1", r);
    chara._tops_R1 = b.Piece("_tops_R1", r);
    chara._tops_L2 = b.Piece("_tops_L2", r);
    chara._tops_R2 = b.Piece("_tops_R2", r);
    chara._braceletLeft = b.Piece("_braceletLeft", r);
    chara._braceletRight = b.Piece("_braceletRight", r);
    chara._accesoryB = b.Piece("_accesoryB", r);

    // The head and everything worn on it move together when she turns.
    auto& head = GameObject::Create("HeadGroup", r);
    Transform* h = &head.transform();
    // Both hair pieces hang on this one pivot, so they swing together although one is drawn behind
    // the body and the other in front of the face.
    auto& hair = GameObject::Create("Hair", h);
    hair.transform().localPosition = HairRoot;
    chara._hair = hair.AsRef();
    chara.bodyParts["HairBack"] = b.Piece("HairBack", &hair.transform());
    chara.bodyParts["Head"] = b.Piece("Head", h);
    auto& eye = GameObject::Create("Eye", h);
    auto& blink = eye.AddComponent<Animator>();
    blink.controller = BlinkController();
    chara._mepatiAnim = MakeRef(&blink);
    chara.bodyParts["EyeOpen"] = b.Piece("EyeOpen", &eye.transform(), "Eye");
    chara.bodyParts["EyeHalf"] = b.Piece("EyeHalf", &eye.transform(), "Eye");
    chara.bodyParts["EyeClose"] = b.Piece("EyeClose", &eye.transform(), "Eye");
    // Only the open eyes show until the blink animator first sets the pictures.
    chara.bodyParts["EyeHalf"]->gameObject().SetActive(false);
    chara.bodyParts["EyeClose"]->gameObject().SetActive(false);
    chara.bodyParts["HairFront"] = b.Piece("HairFront", &hair.transform());
    chara.bodyParts["EarLeft"] = b.Piece("EarLeft", h);
    chara.bodyParts["EarRight"] = b.Piece("EarRight", h);
    chara._accesoryT = b.Piece("_accesoryT", h);

    // "_accesoryT" is last in the draw order, at index 24, so with baseOrder 0 the sparkle sorts
    // at 29, in front of the whole character.
    AddSparkle(root, chara, SortingOrderOf("_accesoryT", baseOrder) + 5);
    return chara;
}

}  // namespace CharaLayout
