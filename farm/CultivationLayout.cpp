/*
 * Builds the farm screen in code: the plots stand in the world, while the background, status line,
 * request board and buttons get canvases of their own. The manager is created first, because the
 * builders store references to their objects in its fields. They queue their sheet sprites and
 * callbacks in one shared batch, which is loaded once at the very end. Button and sheet callbacks
 * hold Refs and check them before use, so a late call on a missing object does nothing.
 */
#include "farm/CultivationLayout.h"

#include "core/TranslationIds.h"
#include "presentation/ChangeScene.h"
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "farm/CutivationManager.h"
#include "farm/FarmObject.h"
#include "farm/QuestCanvas.h"
#include "farm/QuestContent.h"
#include "farm/SwipeHint.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/SheetSpriteBatch.h"
#include "presentation/UiKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace UiKit;

namespace {

constexpr Color kDim{0.24f, 0.16f, 0.12f, 0.35f};
constexpr Color kHintBack{1, 1, 1, 0.8f};

// The field, in world units (the camera shows 10 units top to bottom, 5.625 across).
constexpr float kPlotScale = 0.6f;  // soil 2.8 x 1.9 units at scale 1
// Soil at the usual scale is 2.8 * 0.6 = 1.68 wide, which leaves 0.12 between plots. Three columns
// span 2 * 1.8 + 1.68 = 5.28 of the 5.625 units across, so a wider gap soon runs off the screen.
constexpr float kColumnGap = 1.8f;
// Between kFieldTop and kFieldBottom lie 2.5 units, so two rows fit at this spacing and a third
// already forces the field to shrink.
constexpr float kRowGap = 2.4f;
constexpr float kFieldTop = 0.6f;      // centre of the first row's soil
constexpr float kFieldBottom = -1.9f;  // lowest a row's soil may sit
constexpr float kCropOffset = -0.2f;   // the crop's foot below the soil's centre (plot units)

std::string Number(const std::string& prefix, int i) { return prefix + std::to_string(i); }

// A bounce when planted, a squash when cut; both end at the plot's own scale.
std::shared_ptr<AnimatorController> PlotAnimation(float scale) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("IsGrow", AnimatorParameterType::Trigger);
    c->AddParameter("IsCut", AnimatorParameterType::Trigger);
    c->AddState("Idle", 1, true);
    auto& grow = c->AddState("Grow", 0.35f);
    // The keys are absolute scales that take the place of the plot's own, so each one is
    // multiplied by scale. At 0.6 the bounce peaks at 0.672; plain 1 and 1.12 would blow a small
    // plot up to full size.
    grow.tracks.push_back(
        AnimationTrack::Scale(
            "", {{0, {scale, scale, 1}}, {0.4f, {scale * 1.12f, scale * 1.12f, 1}}, {1, {scale, scale, 1}}})
            .WithCurve(AnimationTrack::Curve::EaseInOut));
    auto& cut = c->AddState("Cut", 0.3f);
    cut.tracks.push_back(AnimationTrack::Scale(
        "", {{0, {scale, scale, 1}}, {0.5f, {scale * 1.08f, scale * 0.9f, 1}}, {1, {scale, scale, 1}}}));
    // Both triggers work from any state, the running one included, so a repeated plant or cut
    // starts its movement again instead of being ignored until Idle.
    c->AddTransition(AnimatorController::AnyState, "Grow").If("IsGrow").canTransitionToSelf = true;
    c->AddTransition(AnimatorController::AnyState, "Cut").If("IsCut").canTransitionToSelf = true;
    c->AddTransition("Grow", "Idle").ExitTime(1);
    c->AddTransition("Cut", "Idle").ExitTime(1);
    c->defaultState = "Idle";
    return c;
}

// The hand of the swipe hint sways from side to side.
std::shared_ptr<AnimatorController> SwayAnimation() {
    auto c = std::make_shared<AnimatorController>();
    auto& sway = c->AddState("Sway", 1.6f, true);
    // The first and last keys are equal, so the loop has no jump. The sway runs 40 to either side
    // of 130, the x at which SwipeHintObject places the hand.
    sway.tracks.push_back(AnimationTrack::Position("", {{0, {90, 0}}, {0.5f, {170, 0}}, {1, {90, 0}}})
                              .WithCurve(AnimationTrack::Curve::EaseInOut));
    return c;
}

// The face may sit on a child of obj, as with the confirm and round buttons. It has to be made
// with raycastTarget on, which SheetImage leaves off by default, or presses find nothing to hit.
Button& AddButton(GameObject& obj, Image& face, ButtonSoundType sound = ButtonSoundType::buttontap) {
    auto& button = obj.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&face);
    obj.AddComponent<ButtonSound>()._type = sound;
    return button;
}

Image& SheetImage(SheetSpriteBatch& art, GameObject& obj, const std::string& sheet, const std::string& sprite,
                  bool raycastTarget = false, bool preserveAspect = false) {
    auto& image = obj.AddComponent<Image>();
    image.raycastTarget = raycastTarget;
    image.preserveAspect = preserveAspect;
    // Cleared before the image goes to the batch; clearing it afterwards could undo what the batch
    // sets.
    image.color = Color::Clear();  // nothing shows until the sprite is there
    art.Put(image, sheet, sprite);
    return image;
}

// Icons are not raycast targets, so a press on one goes through to the button face below it.
GameObject& Icon(SheetSpriteBatch& art, Transform* parent, const std::string& name, const std::string& sprite,
                 Vector2 size, Vector2 anchor, Vector2 offset) {
    auto& obj = Ui(name, parent);
    obj.transform().Place(anchor, size, offset);
    SheetImage(art, obj, "icons", sprite, false, true);
    return obj;
}

Text& LeftLabel(GameObject& obj, const std::string& text, float size, Color color, bool bold = false) {
    Text& label = Label(obj, text, size, color, bold);
    label.alignment = TextAlign::Left;
    return label;
}

void Background() {
    auto& root = Screen("FarmBackground", -100);
    // Camera mode sorts this canvas together with the world sprites, where -100 puts it below the
    // soil, whose orders start at 10. As an overlay it would be drawn after them and cover the
    // field.
    root.GetComponent<Canvas>()->renderMode = Canvas::RenderMode::Camera;
    auto& bg = Ui("FarmBackgroundPicture", &root.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_farm", false);
}

// Lays the plots out row by row from the top and gives each its soil, glow, crop and seed
// particles. count must be at least 1, because the row count divides by the number of columns.
void Field(CutivationManager& manager, SheetSpriteBatch& art, int count) {
    auto& field = GameObject::Create("FarmField");
    // Up to nine plots use at most three columns, more use four. Seven plots give 3 columns and (7
    // + 2) / 3 = 3 rows; ten give 4 columns and (10 + 3) / 4 = 3 rows.
    const int columns = count <= 9 ? std::min(count, 3) : 4;
    const int rows = (count + columns - 1) / columns;
    // More rows than fit at the usual spacing are drawn smaller and closer.
    const float rowGap = rows > 1 ? std::min(kRowGap, (kFieldTop - kFieldBottom) / static_cast<float>(rows - 1)) : 0;
    // The plots shrink by the same ratio as the row gap, so rows keep their proportions. Seven
    // plots in three rows have a gap of 2.5 / 2 = 1.25, a shrink of 0.52 and a scale of about
    // 0.31. A fourth column takes another quarter off. A single row has gap 0 and keeps full size.
    const float shrink = std::min(1.0f, rowGap > 0 ? rowGap / kRowGap : 1.0f) * (columns > 3 ? 0.75f : 1.0f);
    const float scale = kPlotScale * shrink;
    const float columnGap = kColumnGap * (columns > 3 ? 0.75f : 1.0f);
    // One controller serves every plot, which works because they all have the same scale.
    const std::shared_ptr<AnimatorController> animation = PlotAnimation(scale);

    std::vector<Ref<FarmObject>> plots;
    std::vector<Ref<ParticleSystem>> seeds;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int inRow = std::min(columns, count - row * columns);
        // Centres each row on the plots it really has. With five plots the second row holds two,
        // at (0 - 0.5) * 1.8 = -0.9 and at 0.9, not at the left end of a row of three.
        const float x = (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) / 2) * columnGap;
        const float y = kFieldTop - static_cast<float>(row) * rowGap;
        // Lower rows are in front of the rows behind them.
        const int order = 10 + row * 10;

        // Each row owns a band of ten orders: soil, glow, crop and seeds take order to order + 3,
        // so row 0 uses 10 to 13 and row 1 uses 20 to 23. A new part must stay below order + 10 or
        // it mixes with the next row.
        auto& plot = GameObject::Create(Number("Plot", i), &field.transform());
        plot.transform().localPosition = {x, y, 0};
        plot.transform().localScale = {scale, scale, 1};
        auto& soil = plot.AddComponent<SpriteRenderer>();
        soil.sortingOrder = order;
        art.Put(soil, "farm", "plot_soil");
        auto& area = plot.AddComponent<BoxCollider2D>();
        // In plot units, so the area shrinks with the plot. Shifted up by 0.7, it reaches from 0.9
        // below the soil's centre to 2.3 above it and so takes in a crop that stands well above
        // the soil.
        area.size = {2.8f, 3.2f};
        area.offset = {0, 0.7f};
        // The animator sits on the plot, not on the crop, so soil, glow, crop and seeds bounce as
        // one.
        plot.AddComponent<Animator>().controller = animation;

        auto& glow = GameObject::Create("Glow", &plot.transform());
        auto& glowSprite = glow.AddComponent<SpriteRenderer>();
        glowSprite.sortingOrder = order + 1;
        art.Put(glowSprite, "farm", "plot_ready");
        glow.SetActive(false);

        auto& crop = GameObject::Create(Number("FarmObject", i), &plot.transform());
        crop.transform().localPosition = {0, kCropOffset, 0};
        auto& cropSprite = crop.AddComponent<SpriteRenderer>();
        cropSprite.sortingOrder = order + 2;
        // The crop's sprite is not queued in the batch. Its pictures arrive through the farm sheet
        // callback below, and until then the renderer stays clear.
        cropSprite.color = Color::Clear();
        auto& farm = crop.AddComponent<FarmObject>();
        // The number equals the plot's position in manager._farmObjects, because plots is filled
        // in the same loop; keep the two in step.
        farm.FarmNumber = i;
        farm._targetImage = MakeRef(&cropSprite);
        farm._hitArea = MakeRef(&area);
        farm._readyGlow = glow.AsRef();

        auto& seed = GameObject::Create("Seed", &plot.transform());
        seed.transform().localPosition = {0, 0.4f, 0};
        auto& ps = seed.AddComponent<ParticleSystem>();
        // The emitter waits to be started through farm._seedParticle. At 20 a second and 0.6
        // seconds of life about 12 seeds are in the air, plus the 8 of the opening burst, and they
        // fade out as endColor reaches zero alpha.
        ps.playOnAwake = false;
        ps.loop = true;
        ps.duration = static_cast<float>(FarmObject::SeedSeconds);
        ps.rateOverTime = 20;
        ps.bursts = {{0, 8}};
        ps.startLifetime = 0.6f;
        ps.startSpeed = 1.8f;
        ps.speedRandom = 0.4f;
        ps.gravity = 5;
        ps.spreadAngle = 110;
        ps.startSize = 0.28f;
        ps.endSizeFactor = 0.8f;
        ps.endColor = {1, 1, 1, 0};
        ps.sortingOrder = order + 3;
        farm._seedParticle = MakeRef(&ps);

        plots.push_back(MakeRef(&farm));
        seeds.push_back(MakeRef(&ps));
    }
    manager._farmObjects = plots;

    // plots is captured by value, since the callback may run after Field has returned and its
    // local vector is gone.
    art.OnSheet("farm", [plots](const SheetSpriteBatch::SpriteMap& sprites) {
        auto get = [&](const std::string& name) {
            auto it = sprites.find(name);
            // A name missing from the sheet gives an empty Sprite rather than an error, so the
            // later growth stages keep their positions in the list.
            return it != sprites.end() ? it->second : Sprite{};
        };
        auto pack = [&](const std::string& crop) {
            FarmTypePack p;
            // Stage numbers become name endings: "mugi" yields mugi_0, mugi_1 and mugi_2, in
            // growing order.
            for (int stage = 0; stage < 3; ++stage) p._growSprite.push_back(get(crop + "_" + std::to_string(stage)));
            return p;
        };
        // Indexed by the request's crop type: 0 wheat, 1 tomato, 2 corn, 3 strawberry, 4 pumpkin.
        const std::vector<FarmTypePack> templates = {pack("mugi"), pack("tomato"), pack("cone"), pack("ichigo"),
                                                     pack("kabocha")};
        for (const Ref<FarmObject>& ref : plots) {
            FarmObject* plot = ref.Get();
            if (!plot) continue;
            plot->_farmTemplate = templates;
            plot->_defaultSprite = get("plot_empty");
            // Comes last, once the templates and the empty-plot sprite are both set, so that the
            // refresh has them to draw from.
            plot->RefreshPicture();
        }
    });
    art.OnSheet("effects", [seeds](const SheetSpriteBatch::SpriteMap& sprites) {
        auto it = sprites.find("fx_seed");
        // Without the sprite the particle systems keep whatever they had; planting does not depend
        // on it.
        if (it == sprites.end()) return;
        for (const Ref<ParticleSystem>& ref : seeds)
            if (ParticleSystem* ps = ref.Get()) ps->sprite = it->second;
    });
}

void StatusLine(CutivationManager& manager, SheetSpriteBatch& art, Transform* root) {
    // Left of the header's donation-box icon, which hangs below the header on the right.
    auto& panel = Ui("StatusPanel", root);
    // The pivot is at the top centre, so x is the 40 margin plus half the width of 840: the panel
    // runs from 40 to 880.
    panel.transform().Place({0, 1}, {840, 120}, {40 + 420, -250}, {0.5f, 1});
    SheetImage(art, panel, "ui", "header_slot");
    Icon(art, &panel.transform(), "StatusIcon", "icon_timer", {80, 80}, {0, 0.5f}, {70, 0});
    auto& label = Ui("QuestTimer", &panel.transform());
    // The icon is centred at 70 and 80 wide, so it ends at 110; the text starts at 120 to clear
    // it.
    label.transform().Stretch(120, 10, 30, 10);
    Text& text = Label(label, "", 46, Brown, true);
    manager._questTimer = MakeRef(&text);
}

void SwipeHintObject(CutivationManager& manager, SheetSpriteBatch& art, Transform* root) {
    auto& hint = Ui("SwipeHint", root);
    FromBottom(hint, {760, 150}, 300);
    Fill(hint, kHintBack, 75);
    // The hand sways beside the words.
    auto& hand = Ui("SwipeHand", &hint.transform());
    hand.transform().Place({0, 0.5f}, {150, 120}, {130, 0});
    auto& handPicture = Ui("SwipeHandPicture", &hand.transform());
    handPicture.transform().Stretch();
    SheetImage(art, handPicture, "ui_farm", "swipe_hint", false, true);
    // The animator moves the hand, and the picture follows as its stretched child. At the far end,
    // 170, the hand reaches 170 + 75 = 245, just short of the label at 250; a wider sway would run
    // into the words.
    hand.AddComponent<Animator>().controller = SwayAnimation();
    auto& labelObj = Ui("SwipeHintLabel", &hint.transform());
    labelObj.transform().Stretch(250, 0, 40, 0);
    Text& label = Label(labelObj, "", 44, PinkShade, true);
    auto& comp = hint.AddComponent<SwipeHint>();
    comp._label = MakeRef(&label);
    hint.SetActive(false);
    manager._swaipObj = hint.AsRef();
}

// A round button with an icon, the advertisement mark and a caption below it,
// anchored at the bottom right.
GameObject& RoundAdButton(SheetSpriteBatch& art, Transform* root, const std::string& name, const std::string& face,
                          const std::string& icon, const std::string& caption, Vector2 offset,
                          std::function<void()> onClick) {
    auto& obj = Ui(name, root);
    // The height adds up from its parts: the face takes the top 168, the caption the bottom 60,
    // and 8 stay free between them. The button sits on this outer object, while the face is what
    // presses hit.
    obj.transform().Place({1, 0}, {220, 236}, offset);
    auto& ball = Ui(name + "Face", &obj.transform());
    ball.transform().Place({0.5f, 1}, {160, 168}, {0, -84});
    Image& faceImage = SheetImage(art, ball, "ui_round", face, true);
    Icon(art, &ball.transform(), name + "Icon", icon, {96, 96}, {0.5f, 0.5f}, {0, 6});
    Icon(art, &ball.transform(), name + "AdMark", "icon_ad", {64, 64}, {1, 1}, {-6, -10});
    auto& label = Ui(name + "Label", &obj.transform());
    label.transform().Place({0.5f, 0}, {240, 60}, {0, 30});
    Label(label, caption, 30, Brown, true);
    AddButton(obj, faceImage).onClick.AddListener(std::move(onClick));
    return obj;
}

void BottomBar(CutivationManager& manager, SheetSpriteBatch& art, Transform* root) {
    Ref<CutivationManager> self = MakeRef(&manager);

    // Back: home, or closes the board while it is open.
    auto& back = Ui("BackButton", root);
    back.transform().Place({0, 0}, {160, 168}, {140, 150});
    Image& backFace = SheetImage(art, back, "ui_round", "btn_round_pink", true);
    Icon(art, &back.transform(), "BackIcon", "icon_back", {96, 96}, {0.5f, 0.5f}, {0, 6});
    // What the tutorial points at when it sends the player home.
    Ui("HomeButton_select", &back.transform()).transform().Stretch();
    Button& backButton = AddButton(back, backFace, ButtonSoundType::buttonclose);
    backButton.backKey = true;
    backButton.onClick.AddListener([self] {
        if (CutivationManager* m = self.Get()) m->BackButton();
    });

    // Confirm: opens the request board. The tutorial points at its face.
    auto& confirm = Ui("ComfirmButton", root);
    // The button belongs to this object and its visible face to a stretched child, so the face can
    // be found under its own name.
    confirm.transform().Place({0.5f, 0}, {520, 170}, {0, 150});
    auto& face = Ui("ComfirmButton_select", &confirm.transform());
    face.transform().Stretch();
    Image& confirmFace = SheetImage(art, face, "ui_farm", "btn_pink", true);
    auto& confirmLabel = Ui("ComfirmLabel", &face.transform());
    confirmLabel.transform().Stretch(40, 16, 40, 10);
    Label(confirmLabel, Tr(TranslationIds::RequestBoard), 50, Color::White(), true);
    Button& confirmButton = AddButton(confirm, confirmFace);
    confirmButton.onClick.AddListener([self] {
        if (CutivationManager* m = self.Get()) m->ComfirmButton();
    });
    manager._comfirmButton = MakeRef(&confirmButton);

    // The right column: the reroll, always in reach (also while a crop grows
    // and above the open board), and the boost above it while a crop grows.
    RoundAdButton(art, root, "RerollButton", "btn_round_green", "icon_reroll", Tr(TranslationIds::NewRequests),
                  {-140, 150}, [self] {
                      if (CutivationManager* m = self.Get()) m->AdResetQuest();
                  });
    // Sits 250 above the reroll button at the same x. Both are 236 high, which leaves 14 between
    // them.
    GameObject& boost = RoundAdButton(art, root, "AdBoostButton", "btn_round_yellow", "icon_boost",
                                      Tr(TranslationIds::GrowNow), {-140, 400}, [self] {
                                          if (CutivationManager* m = self.Get()) m->AdBoostFarmTime();
                                      });
    // Hidden at first and handed to the manager to be switched. The reroll button needs no such
    // reference, as it stays visible.
    boost.SetActive(false);
    manager._adboost = boost.AsRef();
}

// Builds one request card and connects its texts, picture and press to a QuestContent, which
// receives references to the empty parts made here.
QuestContent& Card(SheetSpriteBatch& art, Transform* board, int i) {
    auto& card = Ui(Number("QuestCard", i), board);
    // Cards are 280 high at a pitch of 300, so 20 stay free between them. The third (i = 2) starts
    // at 805 and ends at 1085 of the panel's 1160; a fourth would end at 1385, so more cards need
    // a taller panel or a smaller pitch.
    card.transform().Place({0.5f, 1}, {860, 280}, {0, -205 - 300.0f * static_cast<float>(i)}, {0.5f, 1});
    Image& back = SheetImage(art, card, "farm", "request_card", true);

    auto& pictureBack = Ui("PictureBack", &card.transform());
    pictureBack.transform().Place({0, 0.5f}, {220, 220}, {150, 0});
    Fill(pictureBack, Cream, 36);
    auto& picture = Ui("Picture", &pictureBack.transform());
    picture.transform().Stretch(16, 16, 16, 16);
    auto& image = picture.AddComponent<Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;

    auto& name = Ui("Name", &card.transform());
    // The name covers 275 to 605, starting after the picture, which ends at 260. The count,
    // anchored at the right, covers 630 to 830 of the card's 860, so the two do not overlap.
    name.transform().Place({0, 1}, {330, 80}, {440, -70});
    Text& nameText = LeftLabel(name, "", 50, Brown, true);
    auto& count = Ui("Count", &card.transform());
    count.transform().Place({1, 1}, {200, 80}, {-130, -70});
    Text& countText = Label(count, "", 50, PinkShade, true);
    countText.alignment = TextAlign::Right;

    // Places an icon centred at x and a label that starts at x + 40, 10 past the icon's edge. For
    // ExpCount that is 370 to 520, just before the cloth icon's left edge at 530; widening it
    // would make them collide.
    auto stat = [&](const std::string& key, const std::string& icon, float x, float y, float width) -> Text& {
        Icon(art, &card.transform(), key + "Icon", icon, {60, 60}, {0, 0}, {x, y});
        auto& obj = Ui(key, &card.transform());
        obj.transform().Place({0, 0}, {width, 60}, {x + 40 + width / 2, y});
        return LeftLabel(obj, "", 40, Brown, true);
    };
    Text& exp = stat("ExpCount", "icon_exp", 330, 130, 150);
    Text& cloth = stat("ClothCount", "icon_cloth", 560, 130, 190);
    Text& timer = stat("TimerText", "icon_timer", 330, 56, 420);

    auto& content = card.AddComponent<QuestContent>();
    content._requestImage = MakeRef(&image);
    content._targetName = MakeRef(&nameText);
    content._targetCount = MakeRef(&countText);
    content._expCount = MakeRef(&exp);
    content._clothCount = MakeRef(&cloth);
    content._timerText = MakeRef(&timer);
    Ref<QuestContent> ref = MakeRef(&content);
    // The card's own background is the button face, so the whole card can be pressed, not just a
    // part of it.
    AddButton(card, back).onClick.AddListener([ref] {
        if (QuestContent* c = ref.Get()) c->PushQuest();
    });
    return content;
}

void Board(CutivationManager& manager, SheetSpriteBatch& art) {
    auto& root = Screen("QuestCanvas", WindowSortingOrder);
    auto& boardObj = Ui("QuestBoard", &root.transform());
    boardObj.transform().Stretch();
    // QuestCanvas sits on the root, which stays active, and refers to the board below it. Only the
    // board is switched off at the end, so the component that holds it is not disabled along with
    // it.
    auto& canvas = root.AddComponent<QuestCanvas>();
    canvas._canvas = boardObj.AsRef();

    // Dims the field; the buttons' canvas lies above, so the back button stays in reach.
    auto& dim = Ui("QuestDim", &boardObj.transform());
    dim.transform().Stretch();
    Fill(dim, kDim, 0, true);

    // The dimming lies outside this safe area and so covers the screen to its edges, while the
    // panel and its cards stay inside.
    auto& boardSafe = Ui("SafeArea", &boardObj.transform());
    boardSafe.transform().Stretch();
    boardSafe.AddComponent<SafeAreaUI>();
    auto& panel = Ui("BoardPanel", &boardSafe.transform());
    FromTop(panel, {960, 1160}, 250);
    // The panel is a raycast target too, so a press between two cards stops here and does not
    // reach what lies behind the board.
    SheetImage(art, panel, "farm", "request_board", true);
    auto& title = Ui("BoardTitle", &panel.transform());
    FromTop(title, {620, 90}, 22);
    Label(title, Tr(TranslationIds::RequestBoard), 50, Brown, true);

    // Cards are appended from top to bottom, so entry i of _targetQuest is the i-th card down,
    // provided the list was empty before.
    for (int i = 0; i < CultivationLayoutInfo::CardCount; ++i)
        manager._targetQuest.push_back(MakeRef(&Card(art, &panel.transform(), i)));

    boardObj.SetActive(false);
}

}  // namespace

namespace CultivationLayoutInfo {
// Sizes the field by the largest TargetCount among the requests, so requests for 3, 5 and 8 give 8
// plots. With no master data, an empty list or no positive count, it logs a warning and returns
// the default.
int PlotCount() {
    const GameMaster* master = SVC::MasterData().MasterData.get();
    int largest = 0;
    if (master)
        for (const FarmEntity& request : master->FarmList) largest = std::max(largest, request.TargetCount);
    if (largest > 0) return largest;
    Log::Warning("[CultivationLayout] no farm list to size the field; laying out " + std::to_string(DefaultPlotCount) +
                 " plots");
    return DefaultPlotCount;
}
}  // namespace CultivationLayoutInfo

void CultivationLayout() {
    SheetSpriteBatch art;

    auto& managerObj = GameObject::Create("CutivationManager");
    auto& change = managerObj.AddComponent<ChangeScene>();
    change.sceneName = Scenes::Home;
    change.IsQuickChange = false;
    auto& manager = managerObj.AddComponent<CutivationManager>();
    manager._changeScene = MakeRef(&change);

    Background();
    Field(manager, art, CultivationLayoutInfo::PlotCount());

    // The status line, the board and the buttons keep clear of a notch and
    // the system bars, as the header does.
    auto safeArea = [](GameObject& canvas) -> Transform* {
        auto& safe = Ui("SafeArea", &canvas.transform());
        safe.transform().Stretch();
        safe.AddComponent<SafeAreaUI>();
        return &safe.transform();
    };
    auto& screen = Screen("FarmCanvas", 0);
    Transform* status = safeArea(screen);
    StatusLine(manager, art, status);
    // Shares the status line's safe area and is added after it, so it would be drawn on top if the
    // two ever met.
    SwipeHintObject(manager, art, status);
    Board(manager, art);
    // Above the request board, so the back button closes it.
    auto& buttons = Screen("FarmButtons", WindowSortingOrder + 10);
    BottomBar(manager, art, safeArea(buttons));

    // Must follow every Put and OnSheet call above. Anything queued later would miss this load,
    // and an image made by SheetImage would then stay clear.
    art.Load();
}
