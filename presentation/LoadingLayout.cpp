/*
 * Builds the start-up screen: a full background, a centred badge with a label, and the controller
 * that drives them. The controller sits on an object of its own outside the canvas tree and
 * reaches the label through a Ref.
 */
#include "presentation/LoadingLayout.h"

#include "core/TranslationIds.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/LoadingController.h"
#include "presentation/UiKit.h"

using namespace UiKit;

void LoadingLayout() {
    auto& root = Screen("LoadingCanvas");
    auto& bg = Ui("LoadingBackground", &root.transform());
    bg.transform().Stretch();
    Fill(bg, Cream);
    auto& badge = Ui("LoadingBadge", &root.transform());
    badge.transform().Place({0.5f, 0.5f}, {560, 140});
    Fill(badge, Pink, 70);
    auto& label = Ui("LoadingLabel", &badge.transform());
    label.transform().Stretch(30, 0, 30, 0);
    Text& text = TrLabel(label, TranslationIds::LoadingShort, 48, Color::White(), true);
    auto& controller = GameObject::Create("LoadingController").AddComponent<LoadingController>();
    // Without this link the controller's Update finds no text and shows no moving dots.
    controller.label = MakeRef(&text);
}
