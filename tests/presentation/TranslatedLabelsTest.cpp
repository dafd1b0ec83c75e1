// Labels and pictures that follow the language setting.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/TranslationIds.h"
#include "engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/TranslateCore.h"
#include "presentation/TranslateImage.h"
#include "presentation/TranslateText.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

namespace {

// Checks that text and pictures pick their language entry from the TranslateCore in the world. The
// fixture registers the master text but leaves loading to LoadMaster, so a test can build its
// label before or after the data arrives. Label builds the language holder and one translated
// text, and each engine frame then gives that text a chance to fill in.
class TranslatedLabelsTest : public ::testing::Test {
protected:
    TranslatedLabelsTest() : engine(tp.clock, tp.mainThread) {
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
    }
    // The load finishes only with the help of a frame, hence Frame before the check. A failed
    // ASSERT here leaves this helper, not the calling test.
    void LoadMaster() {
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        engine.Frame();
        ASSERT_TRUE(SVC::MasterData().IsInitedMasterData());
    }
    // The core is created and given its language before the label exists, so the label's first
    // frame already sees the right setting. The returned reference dies with the world, so take a
    // new one after World::Reset.
    Text& Label(TranslateType language, int id) {
        core = &GameObject::Create("TranslateCore").AddComponent<TranslateCore>();
        core->setType = language;
        auto& obj = GameObject::Create("Label", nullptr, true);
        auto& text = obj.AddComponent<Text>();
        obj.AddComponent<TranslateText>()._targetID = id;
        return text;
    }
    // tp must stay above engine: members are built in declaration order, and engine takes tp's
    // clock and main thread.
    TestPlatform tp;
    engine::Engine engine;
    FakeAssetLoader assets;
    TranslateCore* core = nullptr;
};

TEST_F(TranslatedLabelsTest, LabelShowsItsRowInTheLanguageOnItsFirstFrame) {
    struct Case {
        TranslateType language;
        const char* text;
    };
    LoadMaster();
    for (const Case& c : {Case{TranslateType::Japanese, "よみこみ中…"}, Case{TranslateType::English, "Loading…"}}) {
        // Drops the previous case's core and label, so only one language is set at a time. The
        // master data, loaded once above the loop, survives this.
        engine::World::Reset();
        Text& text = Label(c.language, TranslationIds::LoadingScreen);
        EXPECT_EQ(text.text, "");  // not before its first frame
        engine.Frame();
        EXPECT_EQ(text.text, c.text);
    }
}

TEST_F(TranslatedLabelsTest, ReadOnceEvenIfTheLanguageValueChangesLater) {
    LoadMaster();
    Text& text = Label(TranslateType::English, TranslationIds::Ok);
    engine.Frame();
    const std::string first = text.text;
    // Without this check, a label that never filled in would pass the last comparison as empty
    // against empty.
    EXPECT_FALSE(first.empty());
    core->setType = TranslateType::Japanese;
    engine.RunFrames(3);
    EXPECT_EQ(text.text, first);
}

TEST_F(TranslatedLabelsTest, ALabelBuiltBeforeTheMasterDataFillsInOnceItArrives) {
    Text& text = Label(TranslateType::English, TranslationIds::LoadingScreen);
    engine.RunFrames(3);
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);  // waiting is not an error
    LoadMaster();
    engine.Frame();
    EXPECT_EQ(text.text, "Loading…");
}

TEST_F(TranslatedLabelsTest, ImageTakesTheSpriteOfTheLanguage) {
    auto sprite = [](const char* name) {
        Sprite s;
        s.name = name;
        return s;
    };
    struct Case {
        TranslateType language;
        std::vector<Sprite> sprites;
        const char* shown;
        bool error;
    };
    // A picture is chosen by its place in the list: Japanese first, English second. With one
    // sprite, English has no entry, so "before" stays and an error is logged.
    const Case cases[] = {
        {TranslateType::Japanese, {sprite("logo_ja"), sprite("logo_en")}, "logo_ja", false},
        {TranslateType::English, {sprite("logo_ja"), sprite("logo_en")}, "logo_en", false},
        {TranslateType::English, {sprite("logo_ja")}, "before", true},  // no English picture: left as it was
    };
    for (const auto& c : cases) {
        engine::World::Reset();
        // An error from an earlier case would otherwise be counted against this one.
        tp.log.Clear();
        GameObject::Create("TranslateCore").AddComponent<TranslateCore>().setType = c.language;
        auto& obj = GameObject::Create("Logo", nullptr, true);
        auto& image = obj.AddComponent<Image>();
        image.sprite = sprite("before");
        auto& ti = obj.AddComponent<TranslateImage>();
        ti._targetImage = MakeRef(&image);
        ti._targetSprite = c.sprites;
        engine.Frame();
        EXPECT_EQ(image.sprite.name, c.shown);
        EXPECT_EQ(tp.log.Count(LogLevel::Error) > 0, c.error);
    }
}

}  // namespace
