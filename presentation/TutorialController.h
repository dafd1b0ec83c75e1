#pragma once
// The first-run tutorial: a numbered list of steps over the player record's
// TutorialFlag (the current step; N or more: over, N + 1 once the closing
// reward has been paid). Each step opens a message popup; its OK either moves
// straight on (a message-only step) or runs the step's action, usually a
// highlight spot with an arrow on the control the player must use next. The
// screens then move the tutorial on when the player does what the step asks:
// they call Advance() when TutorialFlag equals their step.
//
// Each step's message belongs on one screen (the farm's steps on the farm,
// the home steps at home). Asked for elsewhere, it waits for that screen;
// meanwhile a spot at home points at the way there. A message lost with its
// screen (the player left while it was opening) shows again on the next
// screen that is its own. On a relaunch with a step in progress the step
// shows again on its screen, or the tutorial goes back to the nearest earlier
// step that can (a request card needs the board open, a harvest a crop), so
// the tutorial always goes on to its reward, which is paid once.
//
// The spot never takes the pointer, so the control it points at stays
// tappable. It follows its control every frame (safe-area fitting and layout
// may move it), and its arrow sits on the side of the spot that is on screen.
// A step whose control is not on the current screen logs it and shows no
// spot; the player goes on by doing what the message says, and the screen
// that owns the step still moves the tutorial on. Such a spot is tried again
// when the next screen has loaded, while the tutorial is still on that step.
// Any other spot belongs to its screen and goes when the screen changes.
//
// A scene singleton: the first instance survives every scene change; a later
// copy removes only its component. Main thread only.
#include "core/SceneSingleton.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "presentation/TutorialElement.h"

#include <functional>
#include <string>
#include <vector>

class TutorialController : public SceneSingleton<TutorialController, SingletonRule::KeepFirstComponent> {
public:
    using Action = std::function<void()>;

    // The closing reward.
    static constexpr int RewardDiamonds = 10;
    // The arrow sits this far above the spot (below it, turned over, at the donation box).
    static constexpr float ArrowOffset = 200;

    // Set by the layout.
    std::vector<TutorialElement> tutorialElements;  // the steps; N = its length
    Ref<GameObject> _spotObject;                    // spot and arrow, shown or hidden together
    Ref<GameObject> _spotTrans;                     // the spot
    Ref<GameObject> _spotArrow;                     // the arrow pointing down at the spot
    // The sheet of the spot's and the arrow's pictures, loaded when the spot
    // is first shown (a player past the tutorial never loads it).
    static constexpr const char* SpotSheet = "ui_tutorial";
    // A player who has been through the tutorial elsewhere (a deployment
    // setting): PlayTutorial() then marks it finished, without the reward.
    bool skipTutorial = false;
    // The controller's own rectangle, taken on its first frame.
    Rect myRect;

    // Starts the tutorial when it has not begun (TutorialFlag 0 or less);
    // with a step in progress (a relaunch) shows that step again, or the
    // nearest earlier one that can be shown (ResumeStep).
    void PlayTutorial();
    // The step a relaunch at step f goes on from.
    static int ResumeStep(int f);
    // TutorialFlag + 1, saved at once.
    void NextTutorial();
    // Shows the current step's message; at step N pays the reward once.
    void ViewTutorial();
    // N, the number of steps.
    int GetTutorialElements() const { return static_cast<int>(tutorialElements.size()); }
    void ViewSpot(bool _s);
    // TutorialFlag = N: over, without the reward and without saving.
    void EndTutorial();
    // What closing step _tutorialNum's message does (steps without an action only log).
    Action GetTutorialAction(int _tutorialNum);

    // Puts the spot on the screen object named name (a UI object's centre, or
    // a world object seen through the main camera). False, with the spot
    // hidden and a log line, when there is no active object of that name.
    bool SpotOnObject(const std::string& name, bool arrowBelow = false);
    // Puts the spot at an anchored position (from the screen's centre, y up).
    void SpotAtPosition(Vector2 anchored);

    // The screen a step takes place on installs what closing that step's
    // message does, when the screen starts (the farm finishes the crop at its
    // boost step): action replaces the step's own for the rest of the process;
    // an empty action gives the step its own back.
    static void SetStepAction(int step, Action action);
    // A screen whose control a step points at by position places that step's
    // spot when the screen starts (canvasPoint on the reference canvas, y down).
    void SetStepTarget(int step, Vector2 canvasPoint);

    // Advances the tutorial of this game (NextTutorial, then ViewTutorial);
    // nothing when there is no tutorial.
    static void Advance();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OpenStepMessage(int step);
    // Whether step's message belongs on the screen that is there now.
    bool OnItsScreen(int step) const;
    // While a step waits for its screen: at home, a spot on the way there.
    void PointTheWay(int step);
    // Places the spot and its arrow on the followed control.
    void FollowTarget();
    // Opens the step's message once the texts have arrived.
    Routine OpenWhenTextsArrive(int step);
    void OnSceneLoaded();
    void PayReward();
    // The point of a screen object in canvas pixels (y down); false when it has none.
    static bool ScreenPointOf(GameObject& obj, Vector2& point);
    Vector2 ToAnchored(Vector2 canvasPoint) const;
    void PlaceArrow(bool below);

    int sceneLoadedId_ = 0;
    // The step whose message is open now, and its popup (gone with its screen
    // when the player left before closing it).
    int shownStep_ = -1;
    Ref<GameObject> shownPopup_;
    // A step whose message waits for its screen.
    int waitingStep_ = -1;
    // The control the spot is on, followed every frame, and the arrow's side.
    Ref<GameObject> spotTarget_;
    bool arrowBelow_ = false;
    bool spotPicturesAsked_ = false;
    // A spot whose control was missing, to be placed on the next screen.
    struct PendingSpot {
        int step = -1;
        std::string name;
        bool arrowBelow = false;
    } pendingSpot_;
};
