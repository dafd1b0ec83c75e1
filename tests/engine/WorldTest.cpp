// The object model's contract: hook order, deferred destruction, kept-alive
// objects across scene loads, lookups, delayed calls and routines.
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/Component.h"
#include "platform/SceneManager.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the world, its scenes, timers and routines by recording what happens and comparing the
// record with an expected sequence. Probe components append their hook calls to this shared list,
// which the fixture empties before each test. Time comes from the test platform's clock, so a test
// moves it on with Frame, RunFrames or RunFor and then looks at the result. The current world is
// global state, and the fixture resets it after each test so that objects do not leak into the
// next one.
std::vector<std::string> g_events;

// Writes "tag.Hook" for each hook it receives, so one list shows the order across several objects.
class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { g_events.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag_ + ".OnEnable"); }
    void OnDisable() override { g_events.push_back(tag_ + ".OnDisable"); }
    void Start() override { g_events.push_back(tag_ + ".Start"); }
    void Update() override {
        g_events.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_events.push_back(tag_ + ".LateUpdate"); }
    void OnDestroy() override { g_events.push_back(tag_ + ".OnDestroy"); }
    // Runs inside Update, after the event is logged, which lets a test act in the middle of a
    // frame. It may be left empty.
    std::function<void()> onUpdate;

private:
    std::string tag_;
};

class WorldTest : public ::testing::Test {
protected:
    // The engine takes the platform's clock and main thread, so tp must stay declared before
    // engine: members are built in declaration order.
    WorldTest() : engine(tp.clock, tp.mainThread) { g_events.clear(); }
    // The destructor body runs before the members are destroyed, so remaining objects get their
    // last hooks while engine and platform still exist.
    ~WorldTest() override { engine::World::Reset(); }
    TestPlatform tp;
    engine::Engine engine;
};

TEST_F(WorldTest, HooksRunInFrameOrder) {
    auto& o = GameObject::Create("A");
    auto& p = o.AddComponent<Probe>("a");
    // A delay of 0 does not mean at once: the call waits for the next frame and runs between
    // Update and LateUpdate.
    p.Invoke("late", 0, [] { g_events.push_back("invoke"); });
    tp.mainThread.Post([] { g_events.push_back("answer"); });
    // On an active object AddComponent itself runs Awake and OnEnable. Start waits for the first
    // frame, and the posted answer is handled before it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "answer", "a.Start", "a.Update", "invoke",
                                                  "a.LateUpdate"}));
}

TEST_F(WorldTest, InactiveObjectAwakesWhenFirstActivated) {
    auto& o = GameObject::Create("A");
    o.SetActive(false);
    // Added to an inactive object, the component gets no hook, not even Awake. No OnDisable is
    // logged either, because it was never enabled.
    o.AddComponent<Probe>("a");
    engine.Frame();
    EXPECT_TRUE(g_events.empty());
    o.SetActive(true);
    engine.Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, DestroyTakesEffectAtEndOfFrame) {
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    auto& pa = a.AddComponent<Probe>("a");
    b.AddComponent<Probe>("b");
    Ref<GameObject> bref = b.AsRef();
    // A was created first and updates first, so B is marked while its own Update is still to come
    // in the same frame. The Ref is used because it turns false once its object is marked.
    pa.onUpdate = [&] {
        GameObject::Destroy(bref.Get());
        EXPECT_NE(GameObject::Find("A"), nullptr);
        EXPECT_FALSE(bref);  // going away: the handle says so at once, the object goes at the end of the frame
    };
    engine.Frame();
    EXPECT_FALSE(bref);
    // b was marked before its update, so it did not update; it got its destroy hook.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "b.OnDestroy"), g_events.end());
    EXPECT_EQ(std::find(g_events.begin(), g_events.end(), "b.Update"), g_events.end());
    EXPECT_EQ(GameObject::Find("B"), nullptr);
}

TEST_F(WorldTest, FindByNameAndPathSkipsInactive) {
    auto& root = GameObject::Create("Root");
    auto& child = GameObject::Create("Button", &root.transform());
    GameObject::Create("Label", &child.transform());
    auto& hidden = GameObject::Create("Hidden", &root.transform());
    hidden.SetActive(false);
    // A query is a single name or a path split by "/". A path may begin below the root, as
    // "Button/Label" does, but each step must match: "Root/Nope" finds nothing although Root
    // exists.
    struct Cases {
        const char* query;
        const char* found;
    } cases[] = {{"Root", "Root"},
                 {"Button", "Button"},
                 {"Root/Button/Label", "Label"},
                 {"Button/Label", "Label"},
                 {"Hidden", nullptr},
                 {"Root/Nope", nullptr},
                 {"", nullptr}};
    for (auto& c : cases) {
        GameObject* g = GameObject::Find(c.query);
        // The pointer is tested before its name is read, so a failed lookup fails the check
        // instead of crashing the test.
        if (c.found)
            EXPECT_TRUE(g && g->name == c.found) << c.query;
        else
            EXPECT_EQ(g, nullptr) << c.query;
    }
}

TEST_F(WorldTest, SceneLoadKeepsKeptAliveObjectsAndFiresLoadedAfterObjectsExist) {
    std::vector<std::string> seen;
    SceneManager::RegisterScene("One", 0, [] { GameObject::Create("InOne").AddComponent<Probe>("one"); });
    SceneManager::RegisterScene("Two", 1, [] { GameObject::Create("InTwo"); });
    // The callback gets the scene's name and looks for the object that scene's builder creates.
    // ":missing" would mean it fired before the builder ran.
    SceneManager::AddSceneLoaded(
        [&](const std::string& n) { seen.push_back(n + (GameObject::Find("In" + n) ? ":exists" : ":missing")); });
    auto& keep = GameObject::Create("Keep");
    GameObject::DontDestroyOnLoad(&keep);
    SceneManager::LoadScene("One");
    // LoadScene only files the request. This applies it without running a frame, while the second
    // load below is left to engine.Frame.
    engine::World::Current().ApplyPendingSceneChange();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");  // applied between frames
    engine.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Two");
    EXPECT_EQ(GameObject::Find("InOne"), nullptr);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"One:exists", "Two:exists"}));
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "one.OnDestroy"), g_events.end());
}

TEST_F(WorldTest, AsyncLoadWaitsForActivation) {
    SceneManager::RegisterScene("One", 0, [] {});
    auto op = SceneManager::LoadSceneAsync("One");
    // With activation held back the load stops at progress 0.9 and stays unfinished, however many
    // frames run. Once the flag is set, a single frame completes it and switches the scene.
    op->allowSceneActivation = false;
    engine.RunFrames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    engine.Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
}

TEST_F(WorldTest, DelayedCallsFireOncePerCallAndCancel) {
    auto& p = GameObject::Create("A").AddComponent<Probe>("a");
    int fired = 0;
    // A registered method can be invoked by name alone; the calls further down pass their own
    // function along with the name.
    p.RegisterMethod("Tick", [&] { ++fired; });
    p.Invoke("Tick", 0.5);
    p.Invoke("Tick", 0.5);
    // "Other" and "Never" fall due together, and "Other" was queued first, so it can still cancel
    // its neighbour. If a cancelled call ran anyway, fired would jump by 100.
    p.Invoke("Other", 0.2, [&] { p.CancelInvoke("Never"); });
    p.Invoke("Never", 0.2, [&] { fired += 100; });
    EXPECT_TRUE(p.IsInvoking("Tick"));
    engine.RunFor(0.3);
    EXPECT_EQ(fired, 0);  // "Never" was cancelled by "Other" in the same batch
    // The total is now 0.6 s, past the 0.5 s delay. Both pending "Tick" calls fire, since a second
    // Invoke of the same name adds a call and does not replace the first.
    engine.RunFor(0.3);
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(p.IsInvoking("Tick"));
    p.Invoke("Tick", 1);
    p.CancelInvoke("Tick");
    engine.RunFor(2);
    EXPECT_EQ(fired, 2);
}

// The log is held by reference across the waits, so the vector must outlive the routine. Each
// entry marks the point reached after one wait.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitForSeconds(1.0);
    log.push_back("1s");
    co_await WaitForSecondsRealtime(0.5);
    log.push_back("real");
}

// Awaiting another routine runs it to its end, waits included, before "outer-end" is logged.
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer");
    co_await Steps(log);
    log.push_back("outer-end");
}

TEST_F(WorldTest, RoutinesWaitAndNest) {
    auto& p = GameObject::Create("A").AddComponent<Probe>("a");
    std::vector<std::string> log;
    p.StartCoroutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "start"}));  // runs at once to its first wait
    engine.Frame();
    EXPECT_EQ(log.back(), "frame");
    // The one-second wait began in the frame above: 0.9 s is too short, 0.9 + 0.2 = 1.1 s is
    // enough. The following 0.6 s then covers the real-time wait of 0.5 s and lets both routines
    // end.
    engine.RunFor(0.9);
    EXPECT_EQ(log.back(), "frame");
    engine.RunFor(0.2);
    EXPECT_EQ(log.back(), "1s");
    engine.RunFor(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "start", "frame", "1s", "real", "outer-end"}));
    EXPECT_EQ(engine::World::Current().RoutineCount(), 0u);
}

TEST_F(WorldTest, RoutinesStopByHandleAndWithTheirComponent) {
    auto& o = GameObject::Create("A");
    auto& p = o.AddComponent<Probe>("a");
    std::vector<std::string> a, b;
    auto ha = p.StartCoroutine(Steps(a));
    p.StartCoroutine(Steps(b));
    // The stopped routine keeps its first entry, written when it started, and gets no more. The
    // other routine of the same component goes on.
    p.StopCoroutine(ha);
    engine.Frame();
    EXPECT_EQ(a, (std::vector<std::string>{"start"}));
    EXPECT_EQ(b.back(), "frame");
    GameObject::Destroy(&o);
    // Three seconds would be enough for the remaining waits, so an unchanged log shows that the
    // routine ended with its object.
    engine.RunFor(3);
    EXPECT_EQ(b.back(), "frame");
    EXPECT_EQ(engine::World::Current().RoutineCount(), 0u);
}

TEST_F(WorldTest, RectsResolveAgainstParent) {
    auto& canvas = GameObject::Create("Canvas", nullptr, true);
    canvas.transform().Stretch();
    auto& panel = GameObject::Create("Panel", &canvas.transform(), true);
    // Screen rectangles count y from the top, while the layout's bottom and top margins are
    // insets. Width is 1080 - 40 - 40 = 1000, height 1920 - 100 - 200 = 1620, and the top edge is
    // at 200.
    panel.transform().Stretch(40, 100, 40, 200);  // left, bottom, right, top
    auto& button = GameObject::Create("Button", &panel.transform(), true);
    // Anchor and pivot are bottom centre. The panel ends at row 1820, so the button's bottom is 20
    // higher at 1800 and its top at 1720. The panel's centre is x = 540, which puts the left edge
    // at 440.
    button.transform().Place({0.5f, 0}, {200, 80}, {0, 20}, {0.5f, 0});
    EXPECT_EQ(canvas.transform().ScreenRect(), (Rect{0, 0, 1080, 1920}));
    EXPECT_EQ(panel.transform().ScreenRect(), (Rect{40, 200, 1000, 1620}));
    EXPECT_EQ(button.transform().ScreenRect(), (Rect{440, 1720, 200, 80}));
}

TEST_F(WorldTest, WorldTransformsComposeAndReparentKeepsPlacement) {
    auto& a = GameObject::Create("A");
    a.transform().localPosition = {1, 2};
    a.transform().localEulerAngles.z = 90;
    auto& b = GameObject::Create("B", &a.transform());
    b.transform().localPosition = {1, 0};
    // The parent's turn of 90 degrees takes the child's (1, 0) to (0, 1); adding the parent's (1,
    // 2) gives (1, 3). The comparison has a tolerance because the rotation is computed in floating
    // point.
    Vector3 p = b.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
    // With true the child keeps its world position, so its local position has to be recomputed
    // when the parent goes away.
    b.transform().SetParent(nullptr, true);
    p = b.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 3, 1e-5);
}

}  // namespace

namespace {
class Configured : public Component {
public:
    int value = 0;
    // Stays -1 until Awake runs, which tells "not awake yet" from "awake with value 0".
    int seenInAwake = -1;
    void Awake() override { seenInAwake = value; }
};

TEST_F(WorldTest, SceneBuildsWakeAfterTheLayoutSetFields) {
    Configured* made = nullptr;
    // While a scene builder runs, Awake is held back until the builder is done, so it sees 7 and
    // not the initial 0. Instantiate treats its builder the same way. A plain AddComponent outside
    // a builder wakes the component at once.
    SceneManager::RegisterScene("S", 0, [&] {
        auto& c = GameObject::Create("X").AddComponent<Configured>();
        c.value = 7;
        made = &c;
    });
    SceneManager::LoadScene("S");
    engine::World::Current().ApplyPendingSceneChange();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, 7);
    auto& inst = GameObject::Instantiate([]() -> GameObject& {
        auto& o = GameObject::Create("Prefab");
        o.AddComponent<Configured>().value = 3;
        return o;
    });
    EXPECT_EQ(inst.GetComponent<Configured>()->seenInAwake, 3);
}
}  // namespace

Routine WaitRealtime(double seconds) { co_await WaitForSecondsRealtime(seconds); }

// An idle frame loop sleeps until the next timer: a delayed call or a timed
// routine wait, whichever falls due first; nothing due means the limit.
TEST_F(WorldTest, SecondsToNextTimerIsTheNearestDueCallOrTimedWait) {
    engine::World& world = engine::World::Current();
    EXPECT_DOUBLE_EQ(world.SecondsToNextTimer(0.1), 0.1);
    auto& o = GameObject::Create("A");
    auto& p = o.AddComponent<Probe>("a");
    p.Invoke("Later", 2.0, [] {});
    EXPECT_NEAR(world.SecondsToNextTimer(5), 2.0, 1e-9);
    p.StartCoroutine(WaitRealtime(0.75));
    // The routine's 0.75 s is nearer than the call's 2 s. After half a second 0.25 s of it is
    // left.
    EXPECT_NEAR(world.SecondsToNextTimer(5), 0.75, 1e-9);
    engine.RunFor(0.5);
    EXPECT_NEAR(world.SecondsToNextTimer(5), 0.25, 1e-6);
    // An inactive object's routines and calls of a destroyed component do not wake the loop.
    o.SetActive(false);
    // The delayed call still counts while its object is inactive: 2.0 - 0.5 = 1.5 s. Only the
    // routine's wait drops out.
    EXPECT_NEAR(world.SecondsToNextTimer(5), 1.5, 1e-6);
    GameObject::Destroy(&o);
    engine.Frame();
    EXPECT_DOUBLE_EQ(world.SecondsToNextTimer(5), 5);
}

// A paced animation's next frame wakes the idle loop too: the soonest request
// of the frame counts, and each frame asks afresh (a stopped one wakes nothing).
TEST_F(WorldTest, APacedFrameRequestWakesTheIdleLoopForOneFrame) {
    engine::World& world = engine::World::Current();
    engine.Frame();
    world.RequestFrameIn(0.3);
    world.RequestFrameIn(0.05);
    world.RequestFrameIn(0.2);
    EXPECT_NEAR(world.SecondsToNextTimer(1), 0.05, 1e-9);
    auto& o = GameObject::Create("A");
    o.AddComponent<Probe>("a").Invoke("Sooner", 0.01, [] {});
    EXPECT_NEAR(world.SecondsToNextTimer(1), 0.01, 1e-9);  // the nearest of both kinds
    GameObject::Destroy(&o);
    engine.Frame();
    // Neither source is left: the frame used up the paced requests, and the delayed call went with
    // its object. The limit comes back unchanged.
    EXPECT_DOUBLE_EQ(world.SecondsToNextTimer(1), 1);
}
