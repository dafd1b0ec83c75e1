#include "presentation/SceneTransition.h"

#include "platform/Log.h"
#include "platform/Routine.h"

#include <cmath>

namespace {
float Inverse(float seconds) { return seconds > 0 ? 1.0f / seconds : 1000.0f; }
}  // namespace

void SceneTransition::Awake() {
    if (instance.Get() && instance.Get() != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    instance = MakeRef(this);
    GameObject::DontDestroyOnLoad(&gameObject());
    if (Image* cover = imageTransition.Get()) cover->color = settings.transitionColor;
    if (Animator* anim = transitionAnim.Get()) anim->speed = Inverse(settings.transitionDuration);
    ChangeTransitionMethod(settings.transitionMethod);
    if (Animator* anim = loadingScreenAnim.Get()) {
        anim->SetInteger("Method", 1);
        anim->speed = Inverse(settings.loadingScreenTransitionDuration);
    }
}

void SceneTransition::OnEnable() {
    if (instance.Get() != this || loadedHandler_) return;  // a copy on its way out listens to nothing
    Ref<SceneTransition> self = MakeRef(this);
    loadedHandler_ = SceneManager::AddSceneLoaded([self](const std::string& name) {
        if (SceneTransition* t = self.Get()) t->OnSceneLoaded(name);
    });
}

void SceneTransition::OnDisable() {
    if (loadedHandler_) SceneManager::RemoveSceneLoaded(loadedHandler_);
    loadedHandler_ = 0;
}

void SceneTransition::ChangeTransitionMethod(TransitionMethod tMethod) {
    settings.transitionMethod = tMethod;
    Animator* anim = transitionAnim.Get();
    if (!anim) return;
    if (tMethod == TransitionMethod::Fill)
        anim->SetInteger("Method", 0);
    else if (tMethod == TransitionMethod::Opacity)
        anim->SetInteger("Method", 1);
}

void SceneTransition::Update() {
    if (open && !waitLoadingScreen) waitLoadingScreen = StartCoroutine(WaitToShowLoadingScreen());
}

void SceneTransition::LoadScene(const std::string& sceneName) { StartCoroutine(WaitLoad(sceneName)); }

// A trigger left over from a change whose animation never needed it (the
// loading screen told to go out before it came in) would otherwise fire at
// the next change; each trigger clears its opposite.
void SceneTransition::Trigger(Animator* anim, const char* trigger, const char* opposite) {
    if (!anim) return;
    anim->ResetTrigger(opposite);
    anim->SetTrigger(trigger);
}

void SceneTransition::SetBlocking(bool block) {
    if (Image* cover = imageTransition.Get()) cover->raycastTarget = block;
    if (Image* blocker = touchBlocker.Get()) blocker->raycastTarget = block;
}

bool SceneTransition::BlocksTouches() const {
    const Image* cover = imageTransition.Get();
    return cover && cover->raycastTarget;
}

void SceneTransition::Close() {
    Trigger(transitionAnim.Get(), "In", "Out");
    SetBlocking(true);
    // The release of an earlier opening must not let touches through this change.
    if (waitRaycast_) StopCoroutine(waitRaycast_);
    waitRaycast_ = {};
}

void SceneTransition::Open() {
    Trigger(transitionAnim.Get(), "Out", "In");
    SetBlocking(true);
    if (waitRaycast_) StopCoroutine(waitRaycast_);
    waitRaycast_ = StartCoroutine(WaitTurnRaycastTarget());
    open = false;
}

Routine SceneTransition::WaitLoad(std::string sceneName) {
    open = true;
    Close();
    co_await WaitForSecondsRealtime(settings.transitionDuration + settings.loadingTime);
    if (!SceneManager::HasScene(sceneName)) {
        // Nothing would ever load: open again on the screen the player is on.
        Log::Error("[WaitLoad] Error: no scene named \"" + sceneName + "\"");
        OnSceneLoaded(SceneManager::ActiveSceneName());
        co_return;
    }
    loading = SceneManager::LoadSceneAsync(sceneName);
}

Routine SceneTransition::WaitToShowLoadingScreen() {
    co_await WaitForSecondsRealtime(settings.timeToShowLoadingScreen);
    Trigger(loadingScreenAnim.Get(), "In", "Out");
}

Routine SceneTransition::WaitTurnRaycastTarget() {
    co_await WaitForSecondsRealtime(settings.transitionDuration);
    if (GameObject* screen = loadingScreen.Get()) screen->SetActive(true);
    SetBlocking(false);
}

Routine SceneTransition::WaitScreenReady() {
    const double since = RoutineClock::RealTime();
    co_await NextFrame();  // the new screen's parts that start in its first frame ask then
    co_await WaitUntil([this, until = since + settings.longestPictureWait] {
        return !screenReady || screenReady() || RoutineClock::RealTime() >= until;
    });
    waitReady_ = {};
    const bool ready = !screenReady || screenReady();
    const std::string waited = std::to_string(std::lround((RoutineClock::RealTime() - since) * 1000)) + " ms";
    if (ready)
        Log::Info("The new screen's pictures are ready after " + waited + ": the cover opens");
    else
        Log::Warning("The new screen's pictures are not all ready after " + waited + ": the cover opens anyway");
    OpenOnNewScreen();
}

void SceneTransition::OnSceneLoaded(const std::string& sceneName) {
    if (!settings.openOnWake && !open) return;
    Log::Info("シーンを読み込みました: " + sceneName);
    if (waitReady_) return;  // already waiting for this change's screen
    // The launch's first screen is revealed at once, as before; a change waits for its screen's pictures.
    if (open && screenReady) {
        waitReady_ = StartCoroutine(WaitScreenReady());
        return;
    }
    OpenOnNewScreen();
}

void SceneTransition::OpenOnNewScreen() {
    Open();
    if (waitLoadingScreen) {
        StopCoroutine(waitLoadingScreen);
        waitLoadingScreen = {};
        Trigger(loadingScreenAnim.Get(), "Out", "In");
    }
}
