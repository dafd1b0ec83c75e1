#include "presentation/TutorialLayout.h"

#include "core/Scenes.h"
#include "core/TranslationIds.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/ui/Image.h"
#include "presentation/TutorialController.h"
#include "presentation/UiKit.h"

#include <vector>

namespace {

// One row of the step table: its note, whether closing the message moves
// straight on, the screen its message belongs on ("" for any), for the steps
// placed by position the control they point at and, as a fallback, the spot's
// anchored position from the screen's centre (y up), and the control the
// message itself is about.
struct StepRow {
    const char* note;
    bool messageOnly;
    const char* screen;
    const char* target = "";
    Vector3 at{};
    const char* about = "";
};

const std::vector<StepRow>& Steps() {
    const char* any = "";
    const char* home = SceneName(Scenes::Home);
    const char* farm = SceneName(Scenes::Cultivation);
    const char* dressUp = SceneName(Scenes::DressUp);
    static const std::vector<StepRow> steps = {
        {"welcome", true, any},
        {"farm intro", true, any},
        // Names the farm gate, so it shows at home.
        {"tap the farm", false, home},
        {"this is the farm", true, farm},
        {"open the request board", false, farm},
        // The first request card of the board.
        {"pick a request", false, farm, "QuestCard0", {0, 365, 0}},
        {"plant by taps or a swipe", false, farm},
        {"the crop grows at once, this time", false, farm},
        {"harvest with a swipe", false, farm},
        {"cloth and experience earned", true, farm},
        {"ranks", true, farm},
        {"crops grow while the game is closed", true, farm},
        {"head back home", true, farm},
        {"tap home", false, farm},
        {"tap dress-up", false, home},
        // The costume list tab along the side of the dress-up screen that holds
        // what a new player owns, then the first item cell of the list: on the
        // controls themselves, else where the dress-up screen places the
        // spots when it starts.
        {"switch the costume list", false, dressUp, "TabBottoms"},
        {"choose a costume", false, dressUp, "CostumeCell"},
        {"go back", false, dressUp},
        {"the gacha", false, home},
        {"gacha explained", false, home, "", {}, "Gacha"},
        {"collection explained", false, home, "", {}, "Collection"},
        {"donation box explained", false, home, "", {}, "DonationButton"},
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
    // Clear until the spot is first shown: the controller loads their pictures then.
    Fill(spot, Color::Clear()).preserveAspect = true;
    auto& arrow = Ui("TutorialArrow", &spotObject.transform());
    arrow.transform().Place({0.5f, 0.5f}, {140, 170});
    Fill(arrow, Color::Clear()).preserveAspect = true;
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
        e.screen = steps[i].screen;
        e.targetName = steps[i].target;
        e.messageSpot = steps[i].about;
        tutorial.tutorialElements.push_back(e);
    }
    return root;
}

}  // namespace TutorialLayout
