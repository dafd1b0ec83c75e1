#pragma once
// The animated scene change: a full-screen cover closes, the next scene loads
// (a loading screen shows if that takes long), and the cover opens again.
// One instance lives for the whole process (the first one; a later copy
// destroys its whole object). The scene service starts WaitLoad; the cover
// opens on every scene load while a change is under way, and on every load
// at all with settings.openOnWake.
//
// Timeline with d = transitionDuration, l = loadingTime, s = timeToShowLoadingScreen:
//   0       the cover starts closing and blocks touches
//   s       the loading screen animates in, if the scene has not loaded yet
//   d + l   the scene starts loading
//   loaded  the cover opens (the loading screen animates out); where pictures
//           arrive late (see screenReady), once the new screen has them all
//           ready to draw, or after settings.longestPictureWait
//   +d      touches pass again
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/SceneManager.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "presentation/TransitionSettings.h"

#include <functional>
#include <memory>
#include <string>

class SceneTransition : public Component {
public:
    using TransitionMethod = ::TransitionMethod;

    static inline Ref<SceneTransition> instance;

    // Set by the frame loop where pictures decode after the screen asks for
    // them (a window, the bench): whether the screen just built has every
    // picture it asked for decoded and ready to draw. The cover of a change
    // stays closed until it says so (at most settings.longestPictureWait), so
    // the new screen is never seen half drawn and its first visible frames
    // neither wait for nor upload its pictures. Not set (headless runs, where
    // every picture is there a frame after it is asked for): the cover opens
    // as soon as the scene has loaded.
    static inline std::function<bool()> screenReady;

    // Set by the layout.
    Ref<GameObject> loadingScreen;
    Ref<Image> imageTransition;
    Ref<Animator> loadingScreenAnim;
    Ref<Animator> transitionAnim;
    TransitionSettings settings;
    // A still, clear, full-screen target that blocks touches with the cover:
    // the cover itself slides away while it opens, and touches must wait the
    // full d seconds. Optional; without it only the cover blocks.
    Ref<Image> touchBlocker;

    bool open = false;                // from the start of a change until the cover opens
    RoutineHandle waitLoadingScreen;  // the loading-screen delay while it is held

    // The load under way (null before the first change); kept for its progress.
    std::shared_ptr<AsyncOperation> loading;

    // The animated change to sceneName without the scene service's bookkeeping.
    void LoadScene(const std::string& sceneName);
    void ChangeTransitionMethod(TransitionMethod tMethod);
    void Open();
    void Close();
    Routine WaitLoad(std::string sceneName);
    Routine WaitToShowLoadingScreen();
    Routine WaitTurnRaycastTarget();
    Routine WaitScreenReady();
    void OnSceneLoaded(const std::string& sceneName);

    // Whether the cover keeps touches from the screen beneath.
    bool BlocksTouches() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Trigger(Animator* anim, const char* trigger, const char* opposite);
    void SetBlocking(bool block);
    // Opens the cover over the screen just loaded and ends the loading screen.
    void OpenOnNewScreen();
    int loadedHandler_ = 0;
    RoutineHandle waitRaycast_;
    RoutineHandle waitReady_;
};
