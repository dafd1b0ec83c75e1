/*
 * Builds the placeholder screen for a scene: a background, a centred card with title and notice,
 * and a button home. LookOf picks the picture and title by scene; the rest is the same for each.
 * Texts are given as translation ids, and the button acts through a ChangeScene component added to
 * its own object.
 */
#include "presentation/ComingSoonLayout.h"

#include "core/ChangeScene.h"
#include "core/TranslationIds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"

using namespace UiKit;

namespace {
constexpr int kBack = 23;

struct Look {
    const char* background;
    int titleId;
};

// Scenes without a case fall to the default, so Scenes::Home would get "bg_menu" and title 13.
// Gacha and GachaSelect share one look.
Look LookOf(Scenes scene) {
    switch (scene) {
        case Scenes::DressUp: return {"bg_dressup", 15};
        case Scenes::Gacha:
        case Scenes::GachaSelect: return {"bg_gacha", 16};
        case Scenes::Collection: return {"bg_collection", 19};
        case Scenes::Bokinbako: return {"bg_bokinbako", 21};
        default: return {"bg_menu", 13};
    }
}
}  // namespace

void ComingSoonLayout(Scenes scene) {
    const Look look = LookOf(scene);
    auto& root = Screen(std::string(SceneName(scene)) + "Root");
    auto& bg = Ui("Background", &root.transform());
    bg.transform().Stretch();
    Picture(bg, look.background, false);

    auto& card = Ui("ComingSoonCard", &root.transform());
    card.transform().Place({0.5f, 0.5f}, {880, 620}, {0, 40});
    Fill(card, Color{1, 1, 1, 0.9f}, 56);
    auto& title = Ui("Title", &card.transform());
    FromTop(title, {800, 110}, 50);
    TrLabel(title, look.titleId, 64, Brown, true);
    auto& notice = Ui("Notice", &card.transform());
    notice.transform().Stretch(60, 200, 60, 180);
    TrLabel(notice, TranslationIds::ComingSoon, 40, Brown);

    auto back = PinkButton(&card.transform(), "ReturnButton", "", {420, 124}, ButtonSoundType::buttonclose);
    FromBottom(back.obj, {420, 124}, 50);
    // The button is made with an empty caption; its text is left to this component, which is given
    // the id kBack.
    back.label.gameObject().AddComponent<TranslateText>()._targetID = kBack;
    auto& change = back.obj.AddComponent<ChangeScene>();
    change.sceneName = Scenes::Home;
    // The listener holds a Ref rather than the raw pointer and tests it on each click, so a
    // component that is gone by then is skipped.
    Ref<ChangeScene> changeRef = MakeRef(&change);
    back.button.onClick.AddListener([changeRef] {
        if (ChangeScene* c = changeRef.Get()) c->ChangeScenes();
    });
}
