// Destruction from inside hooks, and what a handle says about an object that
// is going away.
#include "engine/Engine.h"
#include "engine/World.h"
#include "platform/Component.h"
#include "platform/SceneManager.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs a test's action from the hook it is told to.
class Hooked : public Component {
public:
    std::map<std::string, std::function<void()>> on;
    std::vector<std::string>* calls = nullptr;

    void Awake() override { Run("Awake"); }
    void OnEnable() override { Run("OnEnable"); }
    void Start() override { Run("Start"); }
    void Update() override { Run("Update"); }
    void LateUpdate() override { Run("LateUpdate"); }
    void OnDisable() override { Run("OnDisable"); }
    void OnDestroy() override { Run("OnDestroy"); }

private:
    void Run(const char* hook) {
        if (calls) calls->push_back(gameObject().name + "." + hook);
        if (auto it = on.find(hook); it != on.end() && it->second) it->second();
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : engine(tp.clock, tp.mainThread) {}
    ~LifecycleTest() override { engine::World::Reset(); }
    TestPlatform tp;
    engine::Engine engine;

    void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        engine::World::Current().ApplyPendingSceneChange();
    }
};

// Every hook of the leaving scene destroys objects and components of that
// scene (itself, its parent, a child, a sibling, another root) and a kept
// object. Nothing is destroyed twice or read after it is freed, each
// component's destroy hook runs once, and the kept object goes at the end
// of the next frame.
TEST_F(LifecycleTest, HooksDestroyingObjectsDuringASceneChangeAreSafe) {
    for (const char* hook : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(hook);
        std::vector<std::string> calls;
        Ref<GameObject> kept;
        SceneManager::RegisterScene("Empty", 1, [] {});
        SceneManager::RegisterScene("Busy", 0, [&] {
            auto& a = GameObject::Create("A");
            auto& child = GameObject::Create("Child", &a.transform());
            auto& grandchild = GameObject::Create("Grandchild", &child.transform());
            auto& b = GameObject::Create("B");
            auto& sibling = GameObject::Create("Sibling", &b.transform());
            for (GameObject* o : {&a, &child, &grandchild, &b, &sibling}) o->AddComponent<Hooked>().calls = &calls;
            Ref<GameObject> ra = a.AsRef(), rchild = child.AsRef(), rgrand = grandchild.AsRef(), rb = b.AsRef(),
                            rsib = sibling.AsRef();
            Ref<Hooked> rsibHook = MakeRef(sibling.GetComponent<Hooked>());
            grandchild.GetComponent<Hooked>()->on[hook] = [=] {
                GameObject::Destroy(rgrand.Get());
                GameObject::Destroy(rchild.Get());
                GameObject::Destroy(ra.Get());
                GameObject::Destroy(rb.Get());
            };
            child.GetComponent<Hooked>()->on[hook] = [=] {
                GameObject::Destroy(rsib.Get());
                GameObject::Destroy(rsibHook.Get());
                GameObject::Destroy(kept.Get());
            };
            sibling.GetComponent<Hooked>()->on[hook] = [=] { GameObject::Destroy(ra.Get()); };
        });
        auto& k = GameObject::Create("Kept");
        k.AddComponent<Hooked>().calls = &calls;
        GameObject::DontDestroyOnLoad(&k);
        kept = k.AsRef();

        Load("Busy");
        engine.Frame();
        calls.clear();
        Load("Empty");
        for (const char* name : {"A", "Child", "Grandchild", "B", "Sibling"})
            EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(name) + ".OnDestroy"), 1) << name;
        EXPECT_FALSE(kept);  // going away: the handle says so at once
        engine.Frame();
        EXPECT_EQ(GameObject::Find("Kept"), nullptr);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Kept.OnDestroy"), 1);
        engine::World::Reset();
    }
}

// A hook that destroys objects of its own frame's sweep, or the object being
// swept, settles in that sweep without touching freed objects.
TEST_F(LifecycleTest, HooksDestroyingObjectsDuringTheEndOfFrameSweepAreSafe) {
    std::vector<std::string> calls;
    auto& a = GameObject::Create("A");
    auto& b = GameObject::Create("B");
    auto& c = GameObject::Create("C", &b.transform());
    for (GameObject* o : {&a, &b, &c}) o->AddComponent<Hooked>().calls = &calls;
    Ref<GameObject> ra = a.AsRef(), rb = b.AsRef(), rc = c.AsRef();
    a.GetComponent<Hooked>()->on["OnDestroy"] = [=] {
        GameObject::Destroy(rb.Get());
        GameObject::Destroy(ra.Get());
    };
    c.GetComponent<Hooked>()->on["OnDisable"] = [=] { GameObject::Destroy(rb.Get()); };
    a.GetComponent<Hooked>()->on["Update"] = [=] { GameObject::Destroy(ra.Get()); };
    engine.Frame();
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(name) + ".OnDestroy"), 1) << name;
}

// A handle is valid only while its target is alive and not going away.
TEST_F(LifecycleTest, AHandleSaysGoneAsSoonAsItsTargetIsDestroyed) {
    auto& parent = GameObject::Create("Parent");
    auto& child = GameObject::Create("Child", &parent.transform());
    auto& other = GameObject::Create("Other");
    Ref<GameObject> rparent = parent.AsRef(), rchild = child.AsRef();
    Ref<Hooked> childHook = MakeRef(&child.AddComponent<Hooked>());
    Ref<Hooked> otherHook = MakeRef(&other.AddComponent<Hooked>());
    Ref<GameObject> rother = other.AsRef();
    engine.Frame();

    GameObject::Destroy(otherHook.Get());  // the component only
    EXPECT_FALSE(otherHook);
    EXPECT_TRUE(rother);
    GameObject::Destroy(&parent);  // the object and its subtree
    EXPECT_FALSE(rparent);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(childHook);
    EXPECT_EQ(rparent.Get(), nullptr);
    engine.Frame();
    EXPECT_FALSE(rparent);
    EXPECT_TRUE(rother);
    EXPECT_EQ(other.GetComponent<Hooked>(), nullptr);
}

TEST_F(LifecycleTest, ASceneRequestForAnUnknownNameFailsAndChangesNothing) {
    SceneManager::RegisterScene("Known", 0, [] { GameObject::Create("InKnown"); });
    Load("Known");
    EXPECT_FALSE(SceneManager::LoadScene("Unknown"));
    EXPECT_FALSE(SceneManager::LoadScene(42));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Unknown"), nullptr);
    EXPECT_TRUE(tp.log.Contains("Unknown"));
    engine.Frame();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Known");
    EXPECT_NE(GameObject::Find("InKnown"), nullptr);
    EXPECT_TRUE(SceneManager::LoadScene("Known"));
}

}  // namespace
