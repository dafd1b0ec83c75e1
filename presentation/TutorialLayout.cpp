#include "presentation/TutorialLayout.h"

#include "core/TranslationIds.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "presentation/TutorialController.h"
#include "presentation/UiKit.h"

#include <vector>

namespace {

// One row of the step table: its note, whether closing the message moves
// straight on, and, for the steps placed by position, the spot's anchored
// position from the screen's centre (y up).
struct StepRow {
    const char* note;
    bool messageOnly;
    Vector3 at{};
};

const std::vector<StepRow>& Steps() {
    static const std::vector<StepRow> steps = {
        {"welcome", true},
        {"farm intro", true},
        {"tap the farm", false},
        {"this is the farm", true},
        {"open the request board", false},
        // The first request card of the board.
        {"pick a request", false, {0, 365, 0}},
        {"plant by taps or a swipe", false},
        {"the crop grows at once, this time", false},
        {"harvest with a swipe", false},
        {"cloth and experience earned", true},
        {"ranks", true},
        {"crops grow while the game is closed", true},
        {"head back home", true},
        {"tap home", false},
        {"tap dress-up", false},
        // The costume list tab along the top of the dress-up screen that holds
        // what a new player owns, then the first item cell of the list: the
        // dress-up screen places both spots when it starts.
        {"switch the costume list", false},
        {"choose a costume", false},
        {"go back", false},
        {"the gacha", false},
        {"gacha explained", false},
        {"collection explained", false},
        {"donation box explained", false},
    };
    return steps;
}

}  // namespace

namespace TutorialLayout {

GameObject& Build() {
    using namespace UiKit;
    auto& root = Screen("TutorialController", SortingOrder);
    root.transform().Stretch();

    auto& spotObject = Ui("TutorialSpot", &root.transform());
    spotObject.transform().Stretch();
    auto& spot = Ui("TutorialSpotRing", &spotObject.transform());
    spot.transform().Place({0.5f, 0.5f}, {300, 300});
    SheetPicture(spot, "ui", "tutorial_spot");
    auto& arrow = Ui("TutorialArrow", &spotObject.transform());
    arrow.transform().Place({0.5f, 0.5f}, {140, 170});
    SheetPicture(arrow, "ui", "tutorial_arrow");
    spotObject.SetActive(false);

    auto& tutorial = root.AddComponent<TutorialController>();
    tutorial._spotObject = spotObject.AsRef();
    tutorial._spotTrans = spot.AsRef();
    tutorial._spotArrow = arrow.AsRef();
    tutorial.skipTutorial = Platform::Config().Bool("tutorial.skip", false);
    const auto& steps = Steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        TutorialElement e;
        e.tutorialMessage = steps[i].note;
        e.ismessageOnly = steps[i].messageOnly;
        e._messageNumber = TranslationIds::TutorialFirst + static_cast<int>(i);
        e._targetTrans = steps[i].at;
        tutorial.tutorialElements.push_back(e);
    }
    return root;
}

}  // namespace TutorialLayout
