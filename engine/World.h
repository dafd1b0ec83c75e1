#pragma once
// The engine's object world: the active scene's roots, the kept-alive root,
// the frame loop, delayed calls, routines and scene loading. One world exists
// per process; tests reset it between cases.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World {
public:
    static World& Current();
    // Destroys every object (without hooks) and forgets scenes, handlers and routines.
    static void Reset();

    // One frame in the order of the game's contract. dt is the frame's game
    // seconds; the clock must already have begun the frame. drainQueue runs the
    // main-thread answers; input runs the pointer sampling.
    struct FramePhases {
        std::function<void()> input;
        std::function<void()> drainQueue;
        std::function<void()> beforeRender;
    };
    void RunFrame(const FramePhases& phases);
    // Applies a requested scene change now (used between frames and at start-up).
    void ApplyPendingSceneChange();
    // Removes the objects marked for destruction (the end-of-frame step).
    void SweepNow();
    bool HasPendingSceneChange() const { return !pendingScene_.empty(); }

    // Game time (sum of frame durations) and the frame counter.
    double GameTime() const { return gameTime_; }
    long long Frame() const { return frame_; }
    bool InFrame() const { return inFrame_; }

    // Traversal for rendering, dumps and raycasts: kept-alive roots, then scene roots.
    std::vector<GameObject*> Roots() const;
    std::vector<std::shared_ptr<GameObject>>& SceneRoots() { return sceneRoots_; }
    std::vector<std::shared_ptr<GameObject>>& KeptRoots() { return keptRoots_; }

    // Scenes.
    struct SceneInfo {
        std::string name;
        int buildIndex;
        SceneManager::Layout layout;
    };
    void Register(const std::string& name, int buildIndex, SceneManager::Layout layout);
    const SceneInfo* SceneByName(const std::string& name) const;
    const SceneInfo* SceneByIndex(int index) const;
    // False (logged) when no scene has that name.
    bool RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op = nullptr);
    const std::string& ActiveScene() const { return activeScene_; }
    int AddLoadedHandler(SceneManager::LoadedHandler h);
    void RemoveLoadedHandler(int id);

    // Object bookkeeping.
    void AddRoot(std::shared_ptr<GameObject> obj);
    void MarkDestroy(GameObject* obj);
    void MarkDestroy(Component* c);
    void KeepAlive(GameObject* root);
    void ComponentAttached(Component* c);
    // While building (a scene layout or a prefab), on-creation hooks wait
    // until the whole build exists, as they would for a scene loaded from disk.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void ObjectActivated(GameObject* obj);
    void ObjectDeactivated(GameObject* obj);

    // Delayed calls and routines.
    void AddInvoke(Component* c, const std::string& name, double due, std::function<void()> fn);
    void CancelInvoke(Component* c, const std::string* name);
    bool IsInvoking(const Component* c, const std::string& name) const;
    RoutineHandle StartRoutine(Component* c, Routine routine);
    void StopRoutine(Component* c, RoutineHandle h);
    void StopRoutines(Component* c);
    size_t RoutineCount() const { return routines_.size(); }
    // Seconds until the next delayed call or timed routine wait falls due, or
    // the next frame of a paced animation (0 when one is due now; limit when
    // nothing is due sooner). Waits for a frame or a condition do not count:
    // they are checked on whatever frames run. A frame loop that idles may
    // sleep this long.
    double SecondsToNextTimer(double limit) const;

    // Paced animation: slow ambient loops (a breath, a wiggle) change their
    // pose only at their own frame rate, so a window need not draw every
    // frame for them. Off by default (headless runs pose every frame).
    void SetPacedAnimation(bool on) { paced_ = on; }
    bool PacedAnimation() const { return paced_; }
    // At rest (a while without input, like a phone saving power): paced
    // loops finish their round and hold their neutral pose, and paced
    // one-off animations (a blink) do not start, until input resumes them.
    void SetAmbientRest(bool on) { rest_ = on; }
    bool AmbientRest() const { return paced_ && rest_; }
    // A paced animation's next pose is due in seconds of game time (the
    // soonest of a frame's requests counts; each frame starts afresh).
    void RequestFrameIn(double seconds);
    // What this frame's paced poses moved: an object (and everything under
    // it) posed at its own rate. The list starts afresh each frame.
    void NotePacedPose(const GameObject* root);
    // Whether obj lies under an object posed at its own rate this frame: a
    // change of its picture is then a paced step, which wants no frames after it.
    bool PosedAtPace(const GameObject& obj) const { return PacedRootOf(obj) != nullptr; }
    // The outermost object posed at its own rate this frame that obj lies
    // under (or is); nullptr: none.
    const GameObject* PacedRootOf(const GameObject& obj) const;

private:
    World() = default;
    void RunStarts();
    void RunUpdates(bool late);
    void RunDue();
    void Sweep();
    void DestroyObjectNow(GameObject* obj, bool callHooks);
    // Marks obj's whole subtree (objects and components) destroyed.
    static void MarkSubtree(GameObject* obj);
    void ResumeRoutine(size_t index);
    void ClearAll(bool callHooks);

    std::vector<std::shared_ptr<GameObject>> sceneRoots_;
    std::vector<std::shared_ptr<GameObject>> keptRoots_;
    std::vector<std::weak_ptr<Component>> pendingStart_;
    std::vector<std::weak_ptr<Component>> pendingAwake_;
    int buildDepth_ = 0;
    // Marked for the end-of-frame sweep. Handles, not pointers: a hook may
    // mark an object that a scene change frees before the sweep runs.
    std::vector<std::weak_ptr<GameObject>> destroyObjects_;
    std::vector<std::weak_ptr<Component>> destroyComponents_;

    std::vector<SceneInfo> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::shared_ptr<AsyncOperation> pendingOp_;
    int asyncFramesLeft_ = 0;
    std::map<int, SceneManager::LoadedHandler> loadedHandlers_;
    int nextHandlerId_ = 1;

    struct InvokeEntry {
        std::weak_ptr<Component> owner;
        Component* ownerRaw;
        std::string name;
        double due;
        uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;
    std::vector<InvokeEntry>* firing_ = nullptr;
    uint64_t invokeSeq_ = 0;

    struct RoutineEntry {
        uint64_t id;
        std::weak_ptr<Component> owner;
        Component* ownerRaw;
        Routine::Handle root;
        std::shared_ptr<RoutineState> state;
        bool stopped = false;
        bool running = false;
    };
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutineId_ = 1;

    double gameTime_ = 0;
    double nextPacedFrame_ = -1;                 // game time of the soonest paced pose (< 0: none asked)
    std::vector<const GameObject*> pacedPoses_;  // this frame's
    bool paced_ = false;
    bool rest_ = false;
    long long frame_ = 0;
    bool inFrame_ = false;
};

}  // namespace engine
