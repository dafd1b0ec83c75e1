// The save watch: one notice per session when saving fails, its retry, and
// the retries it makes by itself until the progress is on disk again.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "engine/Engine.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "presentation/SaveWatch.h"
#include "presentation/TranslateCore.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// A store whose saving fails until it is told there is room, like a full disk.
class FullDiskStore : public engine::MemorySaveStore {
public:
    // The health follows failing alone, and its detail text, "database or disk is full", is the
    // one the notice test later looks for in the log.
    SaveHealth Health() override { return failing ? full : SaveHealth{}; }
    // Every call counts, whether or not it helps. Setting room changes nothing by itself: failing
    // is cleared only here, so a test that makes room must still wait for a retry or ask for one.
    SaveHealth RetrySaving() override {
        ++retries;
        if (room) failing = false;
        return Health();
    }
    bool failing = false;
    bool room = false;
    int retries = 0;
    SaveHealth full{SaveHealth::Problem::DiskFull, "database or disk is full"};
};

class SaveWatchTest : public ::testing::Test {
protected:
    SaveWatchTest() : engine(tp.clock, tp.mainThread) {
        // The language and the services are set before TranslateCore is created, since a new core
        // takes its language from the settings; the English texts expected below depend on it.
        settings.Set("language", "en");
        Platform::Services().settings = &settings;
        Platform::Services().saveStore = &store;
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        GameObject::Create("TranslateCore").AddComponent<TranslateCore>();
        watch = &GameObject::Create("SaveWatch").AddComponent<SaveWatch>();
        engine.Frame();
    }

    std::vector<PopupMessage*> Messages() { return GameObject::FindObjectsOfType<PopupMessage>(); }
    void Run(double seconds) {
        // Counts frames, at 60 to the second, and the cast drops a fraction: 0.1 s gives 6 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame();
    }

    TestPlatform tp;
    engine::Engine engine;
    Settings settings;
    FakeAssetLoader assets;
    FullDiskStore store;
    SaveWatch* watch = nullptr;
};

TEST_F(SaveWatchTest, SaysNothingWhileSavingWorks) {
    Run(1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(watch->NoticeShown());
}

TEST_F(SaveWatchTest, TellsThePlayerOnceWhyAndRetriesWhenAskedAndByItself) {
    store.failing = true;
    Run(0.1);
    auto shown = Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->_text->text, SaveWatch::FailureMessage(store.full, TranslateType::English));
    EXPECT_NE(shown[0]->_text->text.find("storage is full"), std::string::npos);
    EXPECT_EQ(shown[0]->_buttonmes->text, "Try again");
    EXPECT_TRUE(shown[0]->_button2->activeSelf());
    EXPECT_TRUE(tp.log.Contains("database or disk is full"));

    // Keep playing: the notice goes and does not come back this session.
    shown[0]->_btnClose2->onClick.Invoke();
    // Three intervals and one second to spare: long enough for the third retry, too short for a
    // fourth, so the count must be exactly 3.
    Run(SaveWatch::RetrySeconds * 3 + 1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(store.retries, 3) << "one retry every " << SaveWatch::RetrySeconds << " s";

    // Room again: the next retry stores what waited, silently.
    store.room = true;
    // Making room leaves failing true, so the watch's own retry has to come round within this
    // interval to clear it.
    Run(SaveWatch::RetrySeconds);
    EXPECT_FALSE(store.failing);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(tp.log.Contains("the progress that waited is saved"));

    // Failing again later in the session: no second notice.
    store.failing = true;
    store.room = false;
    Run(1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SaveWatchTest, TryAgainSaysSavedOrRepeatsTheNotice) {
    store.failing = true;
    Run(0.1);
    ASSERT_EQ(Messages().size(), 1u);
    // The button asks for a retry. It fails, as room is still false, and the answer takes the old
    // notice's place: there is one message afterwards, not two.
    Messages()[0]->_btnOk->onClick.Invoke();  // still full
    Run(0.1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0]->_text->text.find("cannot be saved"), std::string::npos);
    // Only the button's retry is counted; no automatic one falls within these few frames.
    EXPECT_EQ(store.retries, 1);

    store.room = true;
    Messages()[0]->_btnOk->onClick.Invoke();
    Run(0.1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0]->_text->text, "Your progress has been saved.");
}

TEST(SaveWatchTexts, NameTheCauseInBothLanguages) {
    // Both details are left empty, so the texts can differ only through the problem and the
    // language.
    const SaveHealth full{SaveHealth::Problem::DiskFull, ""};
    const SaveHealth locked{SaveHealth::Problem::NotWritable, ""};
    EXPECT_NE(SaveWatch::FailureMessage(full, TranslateType::Japanese).find("空き容量"), std::string::npos);
    EXPECT_NE(SaveWatch::FailureMessage(locked, TranslateType::Japanese).find("書き込めない"), std::string::npos);
    EXPECT_NE(SaveWatch::FailureMessage(locked, TranslateType::English).find("cannot be written"), std::string::npos);
    EXPECT_EQ(SaveWatch::RetryLabel(TranslateType::Japanese), "もう一度保存");
}
}  // namespace
