// Screen-object templates by address.
#include "presentation/TemplateLoader.h"

#include "engine/Engine.h"
#include "platform/Component.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// Counts its Awake calls, so a test can tell whether a copy was already awake when it was handed
// over.
class Marker : public Component {
public:
    int awoken = 0;
    void Awake() override { ++awoken; }
};

class TemplateLoaderTest : public ::testing::Test {
protected:
    TemplateLoaderTest() : engine(tp.clock, tp.mainThread) {
        assets.Install();
        // The factory runs once for each copy, so built counts copies and not loads. It captures
        // this, so the fixture has to outlive any pending request.
        assets.RegisterObjectFactory("Card", [this]() -> GameObject& {
            ++built;
            return GameObject::Instantiate([]() -> GameObject& {
                auto& obj = GameObject::Create("Card", nullptr, true);
                obj.AddComponent<Marker>();
                return obj;
            });
        });
        // Has no Marker on it, which the test for a missing component relies on.
        assets.RegisterObjectFactory("Plain", []() -> GameObject& { return GameObject::Create("Plain"); });
    }
    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
    int built = 0;
};

TEST_F(TemplateLoaderTest, LoadPassesATemplateThatBuildsCopies) {
    int loaded = 0;
    std::string address;
    TemplateLoader::LoadThisAsync("Card", [&](const TemplateLoader::Template& t) {
        ++loaded;
        address = t.Address();
        // A null callback is allowed: the copy is still built, the caller just isn't told about
        // it.
        t.InstantiateAsync(nullptr);
        t.InstantiateAsync(nullptr);
    });
    // The callback does not run inside the call but in a later frame, so the locals it captures by
    // reference have to live until the frames below have run.
    EXPECT_EQ(loaded, 0);
    engine.RunFrames(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(address, "Card");
    // Two copies for two InstantiateAsync calls: loading the template builds none by itself.
    EXPECT_EQ(built, 2);
    EXPECT_EQ(GameObject::FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(TemplateLoaderTest, InstantiatePassesTheCopyOrItsComponent) {
    Marker* marker = nullptr;
    GameObject* plain = nullptr;
    // With a component type given, the callback gets that component of the copy; without one it
    // gets the object itself.
    TemplateLoader::InstantiateThisAsync<Marker>("Card", [&](Marker& m) { marker = &m; });
    TemplateLoader::InstantiateThisAsync("Plain", [&](GameObject& obj) { plain = &obj; });
    engine.RunFrames(3);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->awoken, 1);  // awake before it is handed over
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name, "Plain");
}

TEST_F(TemplateLoaderTest, AMissingTemplateOrComponentCallsNothingButItsFailure) {
    int calls = 0;
    std::vector<std::string> failures;
    auto failed = [&](const std::string& reason) { failures.push_back(reason); };
    TemplateLoader::LoadThisAsync(
        "Nothing", [&](const TemplateLoader::Template&) { ++calls; }, failed);
    TemplateLoader::InstantiateThisAsync(
        "", [&](GameObject&) { ++calls; }, failed);
    // Here the address is known and only the component is missing, so the failure comes from the
    // instantiate step and carries its prefix.
    TemplateLoader::InstantiateThisAsync<Marker>(
        "Plain", [&](Marker&) { ++calls; }, failed);
    engine.RunFrames(3);
    EXPECT_EQ(calls, 0);
    // Each request fails exactly once, and the reasons arrive in the order of the requests. The
    // same reasons are also logged, so a caller without a failure callback still leaves a trace.
    EXPECT_EQ(failures,
              (std::vector<std::string>{"[LoadThisAsync] Nothing is not found.", "[LoadThisAsync]  is not found.",
                                        "[InstantiateThisAsync] Plain has not the component asked for."}));
    EXPECT_TRUE(tp.log.Contains("[LoadThisAsync] Nothing is not found."));
    EXPECT_TRUE(tp.log.Contains("[LoadThisAsync]  is not found."));
    EXPECT_TRUE(tp.log.Contains("Plain"));
}

}  // namespace
