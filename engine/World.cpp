/*
 * Owns the object trees and drives their lives: hooks, delayed calls, coroutine routines and scene
 * changes, all stepped by one frame loop. A component passes from attach or build to Awake and
 * OnEnable, waits in a pending list for Start, then takes part in the update passes until a mark
 * puts it in the destroy queue that the sweep empties. Hooks may create, destroy or stop things at
 * almost every step, so lists are moved out or copied before they are walked, and flags are set
 * before the hook they stand for. Scene loads are only noted when requested and are carried out
 * between the update passes and the render callback. Game time and the frame number advance once
 * per frame, and routine waits and delayed calls are measured against them.
 */
#include "engine/World.h"

#include "engine/ObjectInternal.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace engine {

namespace {
World* g_world = nullptr;

// Runs one hook; a failure is logged and the frame goes on.
template <class F>
void Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + typeid(*c).name() + "." + hook + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("Exception in ") + typeid(*c).name() + "." + hook);
    }
}

// Visits parents before children. The copied list also owns the children, so one that a hook
// unlinks stays alive and is still visited; children that f adds to obj itself are seen, because
// the copy is taken after f ran.
void ForEachInSubtree(GameObject* obj, const std::function<void(GameObject&)>& f) {
    f(*obj);
    auto children = GameObject::Internal::Children(*obj);  // copy: hooks may change the list
    for (auto& c : children) ForEachInSubtree(c.get(), f);
}
}  // namespace

World& World::Current() {
    if (!g_world) g_world = new World();
    return *g_world;
}

// Tears everything down without hooks, kept roots included. g_world stays set until the delete is
// over, so code reached from a destructor during the teardown finds this world and does not create
// a second one.
void World::Reset() {
    if (!g_world) return;
    g_world->ClearAll(false);
    delete g_world;
    g_world = nullptr;
}

// Kept roots come before scene roots, which also sets the update order. The pointers do not own
// anything and hold only while the roots live.
std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (auto& k : keptRoots_) out.push_back(k.get());
    for (auto& s : sceneRoots_) out.push_back(s.get());
    return out;
}

// ---- objects ----

void World::AddRoot(std::shared_ptr<GameObject> obj) { sceneRoots_.push_back(std::move(obj)); }

// Builds nest: with a depth of 2 the first call only lowers it to 1, and the waking happens when
// the outermost build ends. Until then no Awake runs, so an Awake can find everything the build
// made.
void World::EndBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    // Moved out first, because an Awake may begin another build that fills pendingAwake_ again
    // while this list is being walked.
    auto pending = std::move(pendingAwake_);
    pendingAwake_.clear();
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c || c->IsDestroyed() || c->gameObject().IsDestroyed()) continue;
        GameObject& owner = c->gameObject();
        // A component under an inactive object is dropped from this list without waking;
        // ObjectActivated wakes it later. The Awoken test also absorbs a component queued twice.
        if (!owner.activeInHierarchy() || Component::Internal::Awoken(*c)) continue;
        // Set before the call, so an Awake that switches its own object off and on does not get a
        // second Awake.
        Component::Internal::Awoken(*c) = true;
        Guard(c.get(), "Awake", [&] { c->Awake(); });
        // Everything is asked again, since Awake itself may have disabled, deactivated or
        // destroyed the component.
        if (!c->IsDestroyed() && c->enabled() && owner.activeInHierarchy() && !owner.IsDestroyed()) {
            Component::Internal::OnEnableCalled(*c) = true;
            Guard(c.get(), "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

// Outside a build, Awake and OnEnable run before this returns, provided the owner is active. Start
// always waits for RunStarts, and during a build Awake waits for EndBuild.
void World::ComponentAttached(Component* c) {
    GameObject& owner = c->gameObject();
    if (owner.IsDestroyed()) return;
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c->weak_from_this());
        pendingStart_.push_back(c->weak_from_this());
        return;
    }
    if (owner.activeInHierarchy()) {
        Component::Internal::Awoken(*c) = true;
        Guard(c, "Awake", [&] { c->Awake(); });
        if (!c->IsDestroyed() && c->enabled() && owner.activeInHierarchy() && !owner.IsDestroyed()) {
            Component::Internal::OnEnableCalled(*c) = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    pendingStart_.push_back(c->weak_from_this());
}

// Expects the active flag to be changed already: a child that is switched off itself fails
// activeInHierarchy and is passed over. On a first activation a component gets Awake and OnEnable,
// on later ones OnEnable only.
void World::ObjectActivated(GameObject* obj) {
    ForEachInSubtree(obj, [&](GameObject& o) {
        if (!o.activeInHierarchy() || o.IsDestroyed()) return;
        auto comps = GameObject::Internal::Components(o);
        for (auto& c : comps) {
            if (c->IsDestroyed()) continue;
            // Needs no pendingStart_ entry here, because ComponentAttached queued the component
            // for Start when it was attached.
            if (buildDepth_ > 0 && !Component::Internal::Awoken(*c)) {
                pendingAwake_.push_back(c);
                continue;
            }
            if (!Component::Internal::Awoken(*c)) {
                Component::Internal::Awoken(*c) = true;
                Guard(c.get(), "Awake", [&] { c->Awake(); });
            }
            if (c->enabled() && !Component::Internal::OnEnableCalled(*c) && o.activeInHierarchy()) {
                Component::Internal::OnEnableCalled(*c) = true;
                Guard(c.get(), "OnEnable", [&] { c->OnEnable(); });
            }
            // May queue a component that is already waiting; RunStarts skips the second entry once
            // Started is set.
            if (!Component::Internal::Started(*c)) pendingStart_.push_back(c);
        }
    });
}

// OnEnableCalled pairs the hooks: OnDisable goes only to components that had OnEnable, and once
// for each. Awoken stays set, so a later activation does not repeat Awake.
void World::ObjectDeactivated(GameObject* obj) {
    ForEachInSubtree(obj, [&](GameObject& o) {
        auto comps = GameObject::Internal::Components(o);
        for (auto& c : comps) {
            if (Component::Internal::OnEnableCalled(*c)) {
                Component::Internal::OnEnableCalled(*c) = false;
                Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
            }
        }
    });
}

// Flags the whole subtree at once, but hooks and unlinking wait for the sweep. Only the top object
// is queued, as DestroyObjectNow walks down from it.
void World::MarkDestroy(GameObject* obj) {
    if (obj->IsDestroyed()) return;
    ForEachInSubtree(obj, [](GameObject& o) { GameObject::Internal::SetDestroyed(o); });
    destroyObjects_.push_back(obj->weak_from_this());
}

// Does nothing when the owner is already going away, since destroying the object handles its
// components too.
void World::MarkDestroy(Component* c) {
    if (c->IsDestroyed() || c->gameObject().IsDestroyed()) return;
    Component::Internal::Destroyed(*c) = true;
    destroyComponents_.push_back(c->weak_from_this());
}

void World::MarkSubtree(GameObject* obj) {
    ForEachInSubtree(obj, [](GameObject& o) {
        GameObject::Internal::SetDestroyed(o);
        for (auto& c : GameObject::Internal::Components(o)) Component::Internal::Destroyed(*c) = true;
    });
}

// Acts on the whole tree that holds obj, because survival of a scene change is decided by which
// root list the tree is in.
void World::KeepAlive(GameObject* obj) {
    GameObject* root = obj;
    while (GameObject::Internal::Parent(*root)) root = GameObject::Internal::Parent(*root);
    auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == sceneRoots_.end()) return;  // already kept (or not a root of this world)
    // Copied before the erase, which would invalidate the iterator and could release the last
    // owner.
    keptRoots_.push_back(*it);
    sceneRoots_.erase(it);
}

void World::DestroyObjectNow(GameObject* obj, bool callHooks) {
    // Held until the object is unlinked: a hook may drop the last other owner.
    std::shared_ptr<GameObject> keep = obj->shared_from_this();
    // The whole subtree is gone before any hook runs, so a hook that destroys
    // an object of it (or asks a handle) finds it already going away.
    MarkSubtree(obj);
    // Hooks first, children before nothing: every component of the subtree gets OnDisable/OnDestroy.
    if (callHooks) {
        ForEachInSubtree(obj, [&](GameObject& o) {
            auto comps = GameObject::Internal::Components(o);
            for (auto& c : comps) {
                // Clearing each flag before its hook makes teardown run once: an object reached
                // again, through its own queue entry or its parent's, finds nothing left to call.
                // A component that never woke gets no OnDestroy.
                if (Component::Internal::OnEnableCalled(*c)) {
                    Component::Internal::OnEnableCalled(*c) = false;
                    Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
                }
                if (Component::Internal::Awoken(*c)) {
                    Component::Internal::Awoken(*c) = false;
                    Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
                }
                Component::Internal::Destroyed(*c) = true;
            }
        });
    }
    // Walks the live lists once the hooks are done, so components and children they added, and
    // routines or delayed calls they started, are ended as well.
    ForEachInSubtree(obj, [&](GameObject& o) {
        for (auto& c : GameObject::Internal::Components(o)) {
            Component::Internal::Destroyed(*c) = true;
            StopRoutines(c.get());
            CancelInvoke(c.get(), nullptr);
        }
    });
    // Unlink.
    GameObject* parent = GameObject::Internal::Parent(*obj);
    auto unlink = [&](std::vector<std::shared_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
        if (it != list.end()) {
            list.erase(it);
            return true;
        }
        return false;
    };
    if (parent)
        unlink(GameObject::Internal::Children(*parent));
    else if (!unlink(sceneRoots_))
        unlink(keptRoots_);
    // Cleared because someone else may still hold the object after its parent is gone.
    GameObject::Internal::Parent(*obj) = nullptr;
}

void World::SweepNow() { Sweep(); }

void World::Sweep() {
    // Destruction may destroy more objects (OnDestroy hooks); loop until settled.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out so that hooks can mark more components while this round runs;
        // those are handled in the next turn of the outer loop.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& weak : comps) {
            // Keeps the component alive through its hooks and through its removal from the owner's
            // list below.
            std::shared_ptr<Component> held = weak.lock();
            if (!held) continue;  // freed with its object meanwhile
            Component* c = held.get();
            GameObject& o = c->gameObject();
            if (Component::Internal::OnEnableCalled(*c)) {
                Component::Internal::OnEnableCalled(*c) = false;
                Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            if (Component::Internal::Awoken(*c)) {
                Component::Internal::Awoken(*c) = false;
                Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            StopRoutines(c);
            CancelInvoke(c, nullptr);
            auto& list = GameObject::Internal::Components(o);
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
        }
        // Objects follow components, so this round also takes the objects that the component hooks
        // above have just destroyed.
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& weak : objs)
            if (std::shared_ptr<GameObject> o = weak.lock()) DestroyObjectNow(o.get(), true);
    }
}

// With hooks this is a scene change and kept roots survive; without hooks it is the end of the
// world and they go too.
void World::ClearAll(bool callHooks) {
    // A copy, because DestroyObjectNow erases each root from sceneRoots_ while this loop runs.
    auto roots = sceneRoots_;
    // Every object of the scene is going away before the first hook runs.
    for (auto& r : roots) MarkSubtree(r.get());
    if (!callHooks)
        for (auto& r : keptRoots_) MarkSubtree(r.get());
    for (auto& r : roots) DestroyObjectNow(r.get(), callHooks);
    if (!callHooks) {
        auto kept = keptRoots_;
        for (auto& r : kept) DestroyObjectNow(r.get(), false);
    }
    sceneRoots_.clear();
    if (!callHooks) keptRoots_.clear();
}

// ---- frame ----

void World::RunFrame(const FramePhases& phases) {
    // The order matters: time moves first so that every phase sees the same game time, new
    // components start before their first Update, due calls and routines run between Update and
    // LateUpdate, and the sweep comes last so objects destroyed in this frame are gone before a
    // scene change or the render callback.
    inFrame_ = true;
    ++frame_;
    gameTime_ += Platform::Clock().DeltaTime();
    // Paced requests last one frame. Whoever still needs one has to ask again during this frame;
    // -1 means that nobody has.
    nextPacedFrame_ = -1;
    pacedPoses_.clear();
    if (phases.input) phases.input();
    if (phases.drainQueue) phases.drainQueue();
    RunStarts();
    RunUpdates(false);
    RunDue();
    RunUpdates(true);
    Sweep();
    inFrame_ = false;
    // Scene changes happen between frames, never in the middle of an update.
    if (pendingOp_ && asyncFramesLeft_ > 0) {
        // An asynchronous load takes three frame ends. Starting from 0, progress reads 0.3, 0.6
        // and 0.9, and the scene can change at the third. Without allowSceneActivation it stays at
        // 0.9 and the change waits.
        --asyncFramesLeft_;
        pendingOp_->progress = std::min(0.9f, pendingOp_->progress + 0.3f);
    }
    if (!pendingScene_.empty() && (!pendingOp_ || (asyncFramesLeft_ == 0 && pendingOp_->allowSceneActivation)))
        ApplyPendingSceneChange();
    // Runs after a scene change, so the callback already meets the new scene, whose components are
    // awake but get Start in the next frame.
    if (phases.beforeRender) phases.beforeRender();
}

void World::RunStarts() {
    // A component attached by a Start goes into the fresh list and starts in the next frame.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& w : pending) {
        auto c = w.lock();
        if (!c || c->IsDestroyed() || Component::Internal::Started(*c)) continue;
        if (!c->isActiveAndEnabled()) {
            pendingStart_.push_back(c);  // starts when it first becomes active
            continue;
        }
        // Set before the call, so a Start that throws is logged and not tried again.
        Component::Internal::Started(*c) = true;
        Guard(c.get(), "Start", [&] { c->Start(); });
    }
}

void World::RunUpdates(bool late) {
    // Weak pointers, because any hook may free a component further down the list. Each pass takes
    // its own snapshot, and components added during a pass are not in it.
    std::vector<std::weak_ptr<Component>> all;
    for (GameObject* root : Roots())
        for (Component* c : root->GetComponentsInChildren<Component>(false)) all.push_back(c->weak_from_this());
    for (auto& w : all) {
        auto c = w.lock();
        // Checked at the moment of the call, so a component that an earlier hook disabled or
        // destroyed in this pass is left out. One attached since RunStarts has not started and
        // waits a frame.
        if (!c || c->IsDestroyed() || !Component::Internal::Started(*c) || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().IsDestroyed()) continue;
        if (late)
            Guard(c.get(), "LateUpdate", [&] { c->LateUpdate(); });
        else
            Guard(c.get(), "Update", [&] { c->Update(); });
    }
}

void World::RunDue() {
    // Delayed calls due by now, in due order (ties: the order they were made).
    std::vector<InvokeEntry> due;
    // The copy is taken before the original is marked for removal. The small tolerance lets a call
    // fire when rounding leaves game time a hair below its due time.
    for (auto& e : invokes_)
        if (!e.cancelled && e.due <= gameTime_ + 1e-9) due.push_back(e), e.cancelled = true;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.cancelled; }),
                   invokes_.end());
    // Entries due at 1.0 (seq 5), 1.0 (seq 3) and 0.5 (seq 9) run as seq 9, 3, 5.
    std::stable_sort(due.begin(), due.end(),
                     [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& e : due) e.cancelled = false;
    // Lets CancelInvoke reach calls that have left invokes_ but have not run yet. A call added by
    // a callback goes to invokes_ and waits for the next frame even with no delay.
    firing_ = &due;
    for (size_t i = 0; i < due.size(); ++i) {
        // A call cancelled by an earlier call of this same batch does not run.
        if (due[i].cancelled) continue;
        auto owner = due[i].owner.lock();
        // Only destruction stops a delayed call; unlike a routine, it fires while its owner is
        // inactive.
        if (!owner || owner->IsDestroyed()) continue;
        auto fn = due[i].fn;
        if (fn) Guard(owner.get(), due[i].name.c_str(), [&] { fn(); });
    }
    firing_ = nullptr;

    // Routines whose wait is over.
    const double real = Platform::Clock().RealtimeSinceStartup();
    const size_t count = routines_.size();
    // Ids and not positions, since a resumed routine can start, finish or stop others and shift
    // the list. A routine started during this pass has already run to its first wait and is not in
    // the snapshot.
    std::vector<uint64_t> ids;
    for (size_t i = 0; i < count; ++i) ids.push_back(routines_[i].id);
    for (uint64_t id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
        if (it == routines_.end() || it->stopped) continue;
        auto owner = it->owner.lock();
        if (!owner || owner->IsDestroyed()) {
            it->stopped = true;
            continue;
        }
        if (!owner->isActiveAndEnabled()) continue;  // routines pause while their object is inactive
        auto& st = *it->state;
        bool ready = false;
        switch (st.wait) {
            case RoutineState::Wait::Ready:
                ready = true;
                break;
            case RoutineState::Wait::Frame:
                // With frameAfter 10 the routine goes on in frame 11.
                ready = frame_ > st.frameAfter;
                break;
            case RoutineState::Wait::GameTime:
                ready = gameTime_ + 1e-9 >= st.wakeAt;
                break;
            case RoutineState::Wait::RealTime:
                ready = real + 1e-9 >= st.wakeAt;
                break;
            case RoutineState::Wait::Predicate:
                ready = !st.predicate || st.predicate();
                break;
            case RoutineState::Wait::Done:
                break;
        }
        if (ready) ResumeRoutine(static_cast<size_t>(it - routines_.begin()));
    }
    // Drop finished and stopped routines.
    for (auto& r : routines_)
        if ((r.stopped || r.state->wait == RoutineState::Wait::Done) && !r.running && r.root) {
            // Destroying the coroutine leaves the handle's value as it was; the null set next is
            // what the erase below looks for.
            r.root.destroy();
            r.root = nullptr;
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.root; }),
                    routines_.end());
}

// The index is good only until the resume, so the id, state and owner are read out first.
void World::ResumeRoutine(size_t index) {
    const uint64_t id = routines_[index].id;
    auto state = routines_[index].state;
    routines_[index].running = true;
    // Reset before resuming, so the next wait has to be set by the routine itself. One that
    // suspends without setting any is resumed again in the next frame.
    state->wait = RoutineState::Wait::Ready;
    // The innermost suspended coroutine is the one to continue; the root handle stands in when no
    // leaf is set.
    std::coroutine_handle<> leaf = state->leaf ? state->leaf : std::coroutine_handle<>(routines_[index].root);
    Component* owner = routines_[index].ownerRaw;
    Guard(owner, "routine", [&] { leaf.resume(); });
    // The list may have grown during the resume: find the entry again.
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == id; });
    if (it == routines_.end()) return;
    it->running = false;
    // A coroutine must not be destroyed while it executes, so a stop that arrived during the
    // resume takes effect here, once it has suspended.
    if (it->stopped || state->wait == RoutineState::Wait::Done) {
        if (it->root) it->root.destroy();
        routines_.erase(it);
    }
}

// ---- delayed calls and routines ----

void World::RequestFrameIn(double seconds) {
    const double at = gameTime_ + std::max(0.0, seconds);
    if (nextPacedFrame_ < 0 || at < nextPacedFrame_) nextPacedFrame_ = at;
}

// The pointers are only compared, never followed, and are dropped at the start of the next frame.
void World::NotePacedPose(const GameObject* root) {
    if (root && std::find(pacedPoses_.begin(), pacedPoses_.end(), root) == pacedPoses_.end())
        pacedPoses_.push_back(root);
}

const GameObject* World::PacedRootOf(const GameObject& obj) const {
    if (pacedPoses_.empty()) return nullptr;
    const GameObject* root = nullptr;  // the outermost: a blink inside a breath moves with the breath
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (std::find(pacedPoses_.begin(), pacedPoses_.end(), &t->gameObject()) != pacedPoses_.end())
            root = &t->gameObject();
    return root;
}

// Tells how long the caller may wait before a timer needs a frame, at most limit and never below
// 0. With limit 1, game time 10 and a call due at 10.3 it returns 0.3; something overdue gives 0.
double World::SecondsToNextTimer(double limit) const {
    double next = limit;
    if (nextPacedFrame_ >= 0) next = std::min(next, nextPacedFrame_ - gameTime_);
    for (const auto& e : invokes_)
        if (!e.cancelled && !e.owner.expired()) next = std::min(next, e.due - gameTime_);
    const double real = Platform::Clock().RealtimeSinceStartup();
    for (const auto& r : routines_) {
        if (r.stopped) continue;
        auto owner = r.owner.lock();
        // Routines that RunDue would not resume, such as those of an inactive owner, must not
        // shorten the wait.
        if (!owner || owner->IsDestroyed() || !owner->isActiveAndEnabled()) continue;
        switch (r.state->wait) {
            case RoutineState::Wait::GameTime:
                next = std::min(next, r.state->wakeAt - gameTime_);
                break;
            case RoutineState::Wait::RealTime:
                next = std::min(next, r.state->wakeAt - real);
                break;
            default:
                break;  // frame and condition waits are checked on every frame that runs
        }
    }
    return std::max(0.0, next);
}

// due comes in as a delay and is stored as a point in game time: 2 at game time 10 becomes 12. The
// sequence number keeps calls with equal times in the order they were made.
void World::AddInvoke(Component* c, const std::string& name, double due, std::function<void()> fn) {
    invokes_.push_back(InvokeEntry{c->weak_from_this(), c, name, gameTime_ + due, invokeSeq_++, std::move(fn)});
}

// A null name cancels every call of c. Entries in the batch now firing are only flagged, because
// RunDue is still walking that list by index.
void World::CancelInvoke(Component* c, const std::string* name) {
    if (firing_)
        for (auto& e : *firing_)
            if (e.ownerRaw == c && (!name || e.name == *name)) e.cancelled = true;
    for (auto& e : invokes_)
        if (e.ownerRaw == c && (!name || e.name == *name)) e.cancelled = true;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& e) { return e.cancelled; }),
                   invokes_.end());
}

// A call in the batch now firing has left invokes_, so during its own callback it no longer counts
// as waiting.
bool World::IsInvoking(const Component* c, const std::string& name) const {
    for (auto& e : invokes_)
        if (e.ownerRaw == c && !e.cancelled && e.name == name) return true;
    return false;
}

// The first stretch runs even when the owner is inactive. The returned handle may belong to a
// routine that has already finished, in which case stopping it finds nothing.
RoutineHandle World::StartRoutine(Component* c, Routine routine) {
    if (!routine.Valid() || c->IsDestroyed()) return {};
    // From here the routines_ entry is responsible for destroying the coroutine.
    Routine::Handle h = routine.Release();
    auto state = h.promise().state;
    state->leaf = h;
    const uint64_t id = nextRoutineId_++;
    routines_.push_back(RoutineEntry{id, c->weak_from_this(), c, h, state});
    // A routine runs at once up to its first wait.
    ResumeRoutine(routines_.size() - 1);
    return RoutineHandle{id};
}

// Both the id and the owner must match, so a component cannot stop another's routine.
void World::StopRoutine(Component* c, RoutineHandle h) {
    for (auto it = routines_.begin(); it != routines_.end(); ++it) {
        if (it->id != h.id || it->ownerRaw != c) continue;
        if (it->running) {
            it->stopped = true;  // destroyed once it suspends
        } else {
            if (it->root) it->root.destroy();
            routines_.erase(it);
        }
        return;
    }
}

// Also called from within a routine whose component is being destroyed: that one is only flagged,
// and ResumeRoutine destroys it after it suspends.
void World::StopRoutines(Component* c) {
    for (auto& r : routines_)
        if (r.ownerRaw == c) r.stopped = true;
    for (auto it = routines_.begin(); it != routines_.end();) {
        if (it->ownerRaw == c && !it->running) {
            if (it->root) it->root.destroy();
            it = routines_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- scenes ----

void World::Register(const std::string& name, int buildIndex, SceneManager::Layout layout) {
    // Registering a known name again replaces its index and layout in place.
    for (auto& s : scenes_)
        if (s.name == name) {
            s.buildIndex = buildIndex;
            s.layout = std::move(layout);
            return;
        }
    scenes_.push_back(SceneInfo{name, buildIndex, std::move(layout)});
}

const World::SceneInfo* World::SceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

// When scenes share an index, the one registered first is found.
const World::SceneInfo* World::SceneByIndex(int index) const {
    for (auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

// Changes nothing yet; RunFrame carries it out. A newer request replaces a waiting one, while an
// unknown name leaves it untouched.
bool World::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    if (!SceneByName(name)) {
        Log::Error("Scene '" + name + "' is not registered");
        return false;
    }
    pendingScene_ = name;
    pendingOp_ = std::move(op);
    asyncFramesLeft_ = pendingOp_ ? 3 : 0;
    return true;
}

void World::ApplyPendingSceneChange() {
    if (pendingScene_.empty()) return;
    const SceneInfo* info = SceneByName(pendingScene_);
    // The request is cleared before any hook runs, so a load requested by a hook, the layout or a
    // handler stays pending for a later frame.
    auto op = std::move(pendingOp_);
    pendingOp_.reset();
    pendingScene_.clear();
    if (!info) return;
    // Name and layout are copied because a hook or the layout may register scenes, which can move
    // the entry info points to.
    const std::string name = info->name;
    auto layout = info->layout;
    // The hooks run here still see the old scene's name; activeScene_ changes only after the
    // sweep.
    ClearAll(true);
    Sweep();
    activeScene_ = name;
    if (layout) {
        BeginBuild();
        try {
            layout();
        } catch (const std::exception& e) {
            Log::Error("Building scene '" + name + "' failed: " + e.what());
        }
        // Reached after a logged failure too, so the part of the scene that was built still wakes
        // and the build depth is back in balance.
        EndBuild();
    }
    // Removes what the new scene's Awake and OnEnable hooks destroyed, before any handler looks at
    // it.
    Sweep();
    // A copy lets a handler remove itself or others; one removed during this round is still called
    // this time.
    auto handlers = loadedHandlers_;
    for (auto& [id, h] : handlers)
        if (h) h(name);
    if (op) {
        // Reported last, so completed runs with the scene built and the loaded handlers already
        // called.
        op->progress = 1;
        op->isDone = true;
        if (op->completed) op->completed();
    }
}

int World::AddLoadedHandler(SceneManager::LoadedHandler h) {
    const int id = nextHandlerId_++;
    loadedHandlers_[id] = std::move(h);
    return id;
}

void World::RemoveLoadedHandler(int id) { loadedHandlers_.erase(id); }

}  // namespace engine

namespace RoutineClock {
// These read the same clocks that RunDue compares wait times with. Asking for game time or the
// frame number creates the world if there is none.
double GameTime() { return engine::World::Current().GameTime(); }
double RealTime() { return Platform::Clock().RealtimeSinceStartup(); }
long long Frame() { return engine::World::Current().Frame(); }
}  // namespace RoutineClock

// Ends the routine at its first uncaught exception. The exception is rethrown only to learn its
// type and goes no further, so Guard in ResumeRoutine does not log it again.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
    // Done makes ResumeRoutine destroy the coroutine and drop its entry.
    state->wait = RoutineState::Wait::Done;
}
