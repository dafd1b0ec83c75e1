/*
 * Builds the select screen as a tree of UI objects under one root, which also carries the two
 * components the banners call. Both banners come from one helper and share those components; they
 * differ in object name, pictures, price text, height on the screen and gacha id. A press stores
 * the id first and changes the scene second, so the choice is already made when the next screen
 * loads.
 */
#include "gacha/GachaSelectLayout.h"

#include "core/TranslationIds.h"
#include "presentation/ChangeScene.h"
#include "gacha/GachaSelect.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/UiKit.h"

#include <string>

using namespace UiKit;

namespace {

// One gacha's banner: pressing it picks the gacha and opens the gacha screen.
void Banner(Transform* parent, GachaSelect& select, ChangeScene& change, const std::string& name, int gachaId,
            const std::string& banner, const std::string& machine, const std::string& icon, int priceId, float top) {
    auto& obj = Ui(name, parent);
    FromTop(obj, {900, 440}, top);
    // Nearly transparent (alpha 0.01) and as large as the whole banner; the button below takes it
    // as its target graphic.
    Image& back = Fill(obj, Color{1, 1, 1, 0.01f}, 40, true);
    auto& pic = Ui("Banner", &obj.transform());
    FromTop(pic, {900, 380}, 0);
    SheetPicture(pic, "gacha_banner", banner);
    auto& machineObj = Ui("Machine", &pic.transform());
    machineObj.transform().Place({0.5f, 0.5f}, {224, 304}, {0, -4});
    SheetPicture(machineObj, "gacha", machine);

    auto& caption = Ui("Caption", &obj.transform());
    // The picture fills the top 380 of 440 units and the caption the bottom 96, so the caption
    // overlaps the picture by 36.
    FromBottom(caption, {640, 96}, 0);
    Fill(caption, Cream, 48);
    auto& iconObj = Ui("Icon", &caption.transform());
    iconObj.transform().Place({0, 0.5f}, {72, 72}, {24, 0}, {0, 0.5f});
    SheetPicture(iconObj, "icons", icon);
    auto& draw = Ui("Draw", &caption.transform());
    draw.transform().Place({0, 0.5f}, {220, 80}, {104, 0}, {0, 0.5f});
    TrLabel(draw, TranslationIds::DrawOne, 38, Brown, true);
    auto& price = Ui("Price", &caption.transform());
    price.transform().Place({1, 0.5f}, {300, 80}, {-28, 0}, {1, 0.5f});
    TrLabel(price, priceId, 42, PinkShade, true);

    auto& button = obj.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&back);
    obj.AddComponent<ButtonSound>();
    // The listener keeps Refs and tests them at the press; capturing the two reference parameters
    // would leave it dangling if a component went first.
    Ref<GachaSelect> selectRef = MakeRef(&select);
    Ref<ChangeScene> changeRef = MakeRef(&change);
    button.onClick.AddListener([selectRef, changeRef, gachaId] {
        if (GachaSelect* s = selectRef.Get()) s->SelectGacha(gachaId);
        if (ChangeScene* c = changeRef.Get()) c->ChangeScenes();
    });
}
}  // namespace

void GachaSelectLayout() {
    auto& root = Screen("GachaSelectRoot");
    auto& bg = Ui("Background", &root.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_gacha", false);
    // The title, the banners and the back button keep clear of a notch and a
    // home bar, below the currency header as it is.
    auto& safe = Ui("SafeArea", &root.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    Transform* t = &safe.transform();

    auto& select = root.AddComponent<GachaSelect>();
    auto& toGacha = root.AddComponent<ChangeScene>();
    toGacha.sceneName = Scenes::Gacha;

    auto& title = Ui("SelectTitle", t);
    FromTop(title, {760, 110}, 250);
    Fill(title, Color{1, 1, 1, 0.9f}, 55);
    auto& titleText = Ui("Text", &title.transform());
    titleText.transform().Stretch(30, 0, 30, 0);
    TrLabel(titleText, TranslationIds::ChooseGacha, 52, Brown, true);

    // The title ends at 250 + 110 = 360, 60 units above this banner, which ends at 420 + 440 =
    // 860, again 60 above the next one.
    Banner(t, select, toGacha, "SelectCloth", 1, "gacha_banner_cloth", "gacha_machine_cloth", "icon_cloth",
           TranslationIds::ClothSinglePrice, 420);
    Banner(t, select, toGacha, "SelectDiamond", 2, "gacha_banner_diamond", "gacha_machine_diamond", "icon_diamond",
           TranslationIds::DiamondSinglePrice, 920);

    HomeReturnButton(t, {420, 124}, 110);
}
