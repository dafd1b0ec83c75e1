// Popups: opening by kind, the common button handling and its order, the
// message popup, the pages and the options popup with its volume sliders.
#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataEntity.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "engine/Engine.h"
#include "platform/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/PopupLayouts.h"
#include "presentation/PopupMessage.h"
#include "presentation/PopupOption.h"
#include "presentation/PopupView.h"
#include "presentation/Popups.h"
#include "presentation/SoundManager.h"
#include "services/AccountLogin.h"
#include "tests/support/FakeAssetLoader.h"
#include "tests/support/FakeAudio.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Popups are taken from load request to destruction here, with engine frames stepped by hand. A
// test opens a kind through TavloExtensions::Open, runs a frame so that the callback delivers the
// component, then presses buttons or moves sliders and checks texts, events, log and saved data. A
// closed popup goes away in the following frame, so tests run one more before looking for its
// object. Settings, master data and player data are reached through global services, which is why
// the fixture prepares them before the first popup opens and loops put changed values back.
class PopupTest : public ::testing::Test {
protected:
    // The steps depend on each other: the loader and the "GameMaster" text have to be in place
    // before the master data load is started, and the closing frame gives that asynchronous load
    // its chance to finish before a test body runs.
    PopupTest() : engine(tp.clock, tp.mainThread) {
        settings.Set("language", "en");
        // The global service table gets the address of a member, so this pointer is good only
        // while the fixture lives.
        Platform::Services().settings = &settings;
        assets.Install();
        assets.SetText("GameMaster", ShippedMasterText());
        PopupLayouts::Register(assets);
        SVC::MasterData().LoadMasterDataAsyncIfNeeded();
        engine.Frame();
    }

    // Opens a popup of kind and returns its T once it has loaded.
    template <class T>
    T* OpenAndWait(Popups kind) {
        // Stays null if the callback does not run in the one frame below, so callers check the
        // result. The callback writes to this local by reference and therefore has to run before
        // the function returns.
        T* got = nullptr;
        TavloExtensions::Open<T>(kind, [&](T& popup) { got = &popup; });
        engine.Frame();
        return got;
    }
    static Button* Btn(const Ref<Button>& b) { return b.Get(); }

    // Members are constructed in declaration order and the engine takes the clock and main thread
    // of tp, so tp has to stay above it.
    TestPlatform tp;
    engine::Engine engine;
    Settings settings;
    FakeAssetLoader assets;
};

TEST_F(PopupTest, OpenBuildsThePopupByItsAddressAndPassesTheComponentInALaterFrame) {
    int calls = 0;
    bool wiredBeforeCallback = false;
    PopupMessage* got = nullptr;
    TavloExtensions::Open<PopupMessage>(Popups::PopupMessage, [&](PopupMessage& popup) {
        ++calls;
        got = &popup;
        // The popup's own creation step has run: OK already closes it.
        wiredBeforeCallback = popup._btnOk->onClick.ListenerCount() >= 1;
    });
    // Open has already asked the loader for the asset once, but the callback waits for a frame. A
    // caller can't use the popup right after Open returns.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(assets.Requests("PopupMessage"), 1);
    engine.Frame();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(wiredBeforeCallback);
    EXPECT_EQ(got->gameObject().name, "PopupMessage");
    EXPECT_EQ(got->transform().parent(), nullptr);  // at the top of the scene
    // Further frames show that the callback runs once per Open and is not repeated while the popup
    // stays open.
    engine.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, EveryKindIsBuiltWithItsComponent) {
    EXPECT_NE(OpenAndWait<PopupMessage>(Popups::PopupMessage), nullptr);
    EXPECT_NE(OpenAndWait<PopupView>(Popups::PopupSikin), nullptr);
    EXPECT_NE(OpenAndWait<PopupView>(Popups::PopupPolicy), nullptr);
    EXPECT_NE(OpenAndWait<PopupView>(Popups::PopupKiyaku), nullptr);
    EXPECT_NE(OpenAndWait<PopupOption>(Popups::PopupOption), nullptr);
    // The cast relies on the kinds being numbered from 0 to PopupCount - 1 without gaps. Each one
    // has to survive the trip to its name and back, since the name also serves as the asset
    // address.
    for (int i = 0; i < PopupCount; ++i) {
        const auto kind = static_cast<Popups>(i);
        EXPECT_EQ(PopupFromName(PopupName(kind)), kind);
    }
}

TEST_F(PopupTest, APopupThatCannotBeBuiltNeverCallsBackAndIsLogged) {
    struct Case {
        const char* what;
        Popups kind;
        std::string logged;
    };
    // The kind stays valid in this case and the failure lies in the asset; the other case, 42,
    // already fails as a kind and can be logged only by its number.
    assets.RegisterObjectFactory("PopupPolicy", nullptr);  // an address without an asset
    const std::vector<Case> cases = {
        {"unregistered address", Popups::PopupPolicy, "PopupPolicy"},
        {"no such kind", static_cast<Popups>(42), "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so an error logged by the previous one can't satisfy the checks
        // below.
        tp.log.Clear();
        int calls = 0;
        TavloExtensions::Open<PopupView>(c.kind, [&](PopupView&) { ++calls; });
        engine.RunFrames(3);
        EXPECT_EQ(calls, 0);
        EXPECT_GE(tp.log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(tp.log.Contains(c.logged));
        // A failed open must leave no popup behind in the scene either.
        EXPECT_TRUE(GameObject::FindObjectsOfType<PopupBase>().empty());
    }
}

TEST_F(PopupTest, APopupWithoutTheAskedComponentDoesNotCallBack) {
    int calls = 0;
    // The asset exists and loads, but carries a PopupMessage. There is no PopupOption to pass by
    // reference, so the callback is skipped and the address is logged.
    TavloExtensions::Open<PopupOption>(Popups::PopupMessage, [&](PopupOption&) { ++calls; });
    engine.Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(tp.log.Contains("PopupMessage"));
}

// The common button handling: the popup's actions, then OnHide, then the
// listeners added later to the same button; the popup is gone in the next frame.
TEST_F(PopupTest, ButtonsRunTheirActionsInOrderAndClose) {
    // The action belongs to OK alone: the "second" case passes one as well, and its expected list
    // doesn't contain it.
    struct Case {
        const char* press;
        bool withAction;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"ok", true, {"OnOk", "OnHide", "action"}},
        {"ok", false, {"OnOk", "OnHide"}},
        {"second", true, {"OnCancel", "OnHide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.press) + (c.withAction ? " with action" : " without action"));
        std::vector<std::string> events;
        PopupMessage* popup = OpenAndWait<PopupMessage>(Popups::PopupMessage);
        ASSERT_NE(popup, nullptr);
        // Init comes before the three setters, yet its action is expected last, so the order
        // doesn't follow these calls. The std::function wrapper is needed because a lambda and
        // nullptr have no common type; the null arm gives Init an empty function, which it has to
        // accept.
        popup->Init("Collect?", c.withAction ? std::function<void()>([&] { events.push_back("action"); }) : nullptr);
        popup->SetOnOk([&] { events.push_back("OnOk"); });
        popup->SetOnCancel([&] { events.push_back("OnCancel"); });
        popup->SetOnHide([&] { events.push_back("OnHide"); });
        // The second button starts hidden, and giving it a label is what shows it.
        popup->SetButtonMessage2("Cancel");

        // Both pointers are taken before the click, because the popup's own button reference reads
        // as empty once it is closing, while the second press below still needs the buttons.
        Button* ok = Btn(popup->_btnOk);
        Button* second = Btn(popup->_btnClose2);
        Button* pressed = std::string(c.press) == "ok" ? ok : second;
        ASSERT_NE(pressed, nullptr);
        EXPECT_TRUE(pressed->Click());
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(popup->OnHide());  // cleared after it ran
        EXPECT_FALSE(popup->_btnOk);    // going away

        // A second press before the popup is gone does nothing.
        EXPECT_FALSE(ok->Click());
        EXPECT_FALSE(second->Click());
        EXPECT_EQ(events, c.expected);

        // The popup object still exists at this point. The Ref turns empty when the next frame
        // destroys it, which a plain pointer could not show.
        Ref<PopupMessage> ref = MakeRef(popup);
        engine.Frame();
        EXPECT_FALSE(ref);
        EXPECT_EQ(GameObject::Find("PopupMessage"), nullptr);
        EXPECT_TRUE(tp.log.Contains("メモリを解放します"));
    }
}

TEST_F(PopupTest, MessagePopupShowsItsTextsAndTheSecondButtonOnlyWhenAsked) {
    PopupMessage* popup = OpenAndWait<PopupMessage>(Popups::PopupMessage);
    ASSERT_NE(popup, nullptr);
    // The button labels start as the translated OK and cancel.
    EXPECT_EQ(popup->_buttonmes->text, SVC::PlayerData().GetTranslateStr(TranslateType::English, 99));
    EXPECT_EQ(popup->_buttonmes2->text, SVC::PlayerData().GetTranslateStr(TranslateType::English, 92));
    EXPECT_FALSE(popup->_button2->activeSelf());

    popup->Init("Not enough cloth.");
    popup->SetButtonMessage("Yes");
    EXPECT_EQ(popup->_text->text, "Not enough cloth.");
    EXPECT_EQ(popup->_buttonmes->text, "Yes");
    // Changing the first label must not reveal the second button; only SetButtonMessage2 does
    // that.
    EXPECT_FALSE(popup->_button2->activeSelf());
    popup->SetButtonMessage2("No");
    EXPECT_TRUE(popup->_button2->activeSelf());
    EXPECT_EQ(popup->_buttonmes2->text, "No");

    // The position is applied as a 2D anchored position, so (12, -340, 5) becomes (12, -340) and
    // the depth is dropped.
    popup->SetMessagePosition(Vector3{12, -340, 5});
    EXPECT_EQ(popup->_messageObj->transform().anchoredPosition, (Vector2{12, -340}));
}

TEST_F(PopupTest, LaterPopupsLieAboveEarlierOnes) {
    // The first popup is left open, so two of the same kind exist at once and have to get
    // different sorting orders, both at or above the base.
    PopupMessage* first = OpenAndWait<PopupMessage>(Popups::PopupMessage);
    PopupMessage* second = OpenAndWait<PopupMessage>(Popups::PopupMessage);
    ASSERT_TRUE(first && second);
    const int a = first->GetComponent<Canvas>()->sortingOrder;
    const int b = second->GetComponent<Canvas>()->sortingOrder;
    EXPECT_GE(a, PopupLayouts::BaseSortingOrder);
    EXPECT_GT(b, a);
}

// ---- options ----

class OptionPopupTest : public PopupTest {
protected:
    // The base constructor has already loaded the master data. The player record is loaded before
    // the volumes are assigned, so that 0.5 and 0.8 stand; they differ so that mixed-up sliders
    // would be noticed.
    OptionPopupTest() {
        audio.AddClips("Audio/SE", {"buttontap", "buttonclose"});
        audio.AddClips("Audio/BGM", {"DeforutoBGM"});
        audio.Install();
        SVC::PlayerData().LoadPlayerDataOnAwake();
        SVC::PlayerData().Main.BGMVolume = 0.5f;
        SVC::PlayerData().Main.SEVolume = 0.8f;
    }
    // Unlike OpenAndWait, this calls Init inside the callback, so the popup returned is already
    // filled from the player record.
    PopupOption* OpenOptions() {
        PopupOption* got = nullptr;
        TavloExtensions::Open<PopupOption>(Popups::PopupOption, [&](PopupOption& p) {
            p.Init();
            got = &p;
        });
        engine.Frame();
        return got;
    }
    // Reads back what was really stored, not the record in memory. With nothing stored it gives a
    // default record instead of failing.
    static PlayerDataEntity Saved(TestPlatform& tp) {
        auto line = tp.save.GetText(PlayerDataEntity::Key);
        return line ? PlayerDataEntity(*line) : PlayerDataEntity();
    }
    FakeAudio audio;
};

TEST_F(OptionPopupTest, SlidersStartAtTheSavedVolumesAndDriveTheMixer) {
    SoundManager& sound = GameObject::Create("SoundManager").AddComponent<SoundManager>();
    sound.Volume().bgm = 1;  // the mixer has not heard of the saved volumes yet
    PopupOption* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->_bgmSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(popup->_seSlider->value(), 0.8f);
    // Opening alone brings the mixer from 1 to the saved 0.5; no slider has been moved yet.
    EXPECT_FLOAT_EQ(sound.Volume().bgm, 0.5f);
    EXPECT_FLOAT_EQ(sound.Volume().se, 0.8f);

    popup->_seSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(sound.Volume().se, 0.25f);
    EXPECT_FLOAT_EQ(SVC::PlayerData().Main.SEVolume, 0.8f);  // the record follows on close
}

// Closing after moving the music slider to 0.3 stores 0.3 and saves, with or
// without a sound manager in the scene.
TEST_F(OptionPopupTest, ClosingStoresTheVolumesAndSaves) {
    for (bool withSound : {true, false}) {
        SCOPED_TRACE(withSound ? "with a sound manager" : "without a sound manager");
        // Each round starts with an empty save, so the HasKey check further down speaks for this
        // round only.
        tp.save.DeleteAll();
        SoundManager* sound = withSound ? &GameObject::Create("SoundManager").AddComponent<SoundManager>() : nullptr;
        PopupOption* popup = OpenOptions();
        ASSERT_NE(popup, nullptr);
        int hidden = 0;
        popup->SetOnHide([&] { ++hidden; });
        popup->_bgmSlider->SetValue(0.3f);
        // Zero is the silent end of the range and has to be stored like any other volume, not
        // taken for a missing one.
        popup->_seSlider->SetValue(0.0f);
        if (sound) {
            EXPECT_FLOAT_EQ(sound->Volume().bgm, 0.3f);
        }
        // Moving sliders changes the mixer at most; nothing is written until the popup closes.
        EXPECT_FALSE(tp.save.HasKey(PlayerDataEntity::Key));

        EXPECT_TRUE(popup->_btnClose->Click());
        EXPECT_EQ(hidden, 1);
        EXPECT_FLOAT_EQ(SVC::PlayerData().Main.BGMVolume, 0.3f);
        EXPECT_FLOAT_EQ(SVC::PlayerData().Main.SEVolume, 0.0f);
        const PlayerDataEntity saved = Saved(tp);
        // The volume has passed through the saved text, so it is compared with a small tolerance.
        EXPECT_NEAR(saved.BGMVolume, 0.3f, 1e-4);
        EXPECT_NEAR(saved.SEVolume, 0.0f, 1e-4);
        engine.Frame();
        EXPECT_EQ(GameObject::Find("PopupOption"), nullptr);
        // The manager is removed and a frame run, so that the second round really has none in the
        // scene.
        if (sound) GameObject::Destroy(&sound->gameObject());
        engine.Frame();
        // Without this reset the second round would start from the 0.3 and 0.0 just stored, and
        // its checks would pass even if closing stored nothing.
        SVC::PlayerData().Main.BGMVolume = 0.5f;
        SVC::PlayerData().Main.SEVolume = 0.8f;
    }
}

TEST_F(OptionPopupTest, ShowsTheInstallationsUserCode) {
    // Set before opening, because the code is already on display when OpenOptions returns.
    PopupOption::UserCodeSource = &AccountLogin::GetOriginalUUID;
    PopupOption* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    // The test never writes this key itself: opening the popup asks the source for the code, which
    // creates and stores it.
    auto stored = tp.save.GetText("ORIGINAL_UUID");
    ASSERT_TRUE(stored);
    // A UUID in its usual text form has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(stored->size(), 36u);
    EXPECT_EQ(popup->_userCode->text, *stored);
    // The same code on every opening.
    EXPECT_TRUE(popup->_btnClose->Click());
    engine.Frame();
    PopupOption* again = OpenOptions();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->_userCode->text, *stored);
}

TEST_F(OptionPopupTest, PagesOpenOverTheOptionsAndCloseOnTheirOwn) {
    PopupOption* options = OpenOptions();
    ASSERT_NE(options, nullptr);
    struct Page {
        // A pointer to member lets one loop press three different buttons: options->*page.button
        // picks the field named in the table.
        Ref<Button> PopupOption::*button;
        const char* address;
        int titleId;
    };
    for (const Page& page :
         {Page{&PopupOption::_kiyaku, "PopupKiyaku", 72}, Page{&PopupOption::_policy, "PopupPolicy", 73},
          Page{&PopupOption::_sikin, "PopupSikin", 74}}) {
        SCOPED_TRACE(page.address);
        ASSERT_TRUE(Btn(options->*page.button)->Click());
        engine.Frame();
        GameObject* viewObj = GameObject::Find(page.address);
        ASSERT_NE(viewObj, nullptr);
        PopupView* view = viewObj->GetComponent<PopupView>();
        ASSERT_NE(view, nullptr);
        // The page must have the higher order, or it would be drawn beneath the options it was
        // opened from.
        EXPECT_GT(viewObj->GetComponent<Canvas>()->sortingOrder, options->GetComponent<Canvas>()->sortingOrder);
        EXPECT_EQ(GameObject::Find(std::string(page.address) + "/Panel/Title")->GetComponent<Text>()->text,
                  SVC::PlayerData().GetTranslateStr(TranslateType::English, page.titleId));

        ASSERT_TRUE(Btn(view->_btnClose)->Click());
        engine.Frame();
        EXPECT_EQ(GameObject::Find(page.address), nullptr);
        EXPECT_NE(GameObject::Find("PopupOption"), nullptr);
        // The page buttons sit on the options popup but must not start its closing, and closing a
        // page must not carry over to it.
        EXPECT_FALSE(options->IsClosing());
    }
    EXPECT_FALSE(tp.save.HasKey(PlayerDataEntity::Key));  // only closing the options saves
}

// Without a configured link a page shows our own text, in the player's
// language, in a view that scrolls; with a link it shows the link instead.
TEST_F(OptionPopupTest, PagesWithoutALinkShowOurOwnTextsInAScrollingView) {
    struct Page {
        Popups kind;
        const char* link;
        int textId;
    };
    const Page pages[] = {{Popups::PopupKiyaku, "links.terms", TranslationIds::TermsText},
                          {Popups::PopupPolicy, "links.policy", TranslationIds::PrivacyText},
                          {Popups::PopupSikin, "links.info", TranslationIds::PaymentNoticeText}};
    for (const char* language : {"en", "ja"}) {
        // The language is set before the popup opens, since the text is looked up while the page
        // is being built.
        settings.Set("language", language);
        const TranslateType type = std::string(language) == "ja" ? TranslateType::Japanese : TranslateType::English;
        for (const Page& page : pages) {
            const std::string address = PopupName(page.kind);
            SCOPED_TRACE(address + " " + language);
            ASSERT_NE(OpenAndWait<PopupView>(page.kind), nullptr);
            GameObject* body = GameObject::Find(address + "/Panel/BodyView/BodyContent/Body");
            ASSERT_NE(body, nullptr);
            const std::string text = body->GetComponent<Text>()->text;
            EXPECT_EQ(text, SVC::PlayerData().GetTranslateStr(type, page.textId));
            // Guards the comparison above: if a translation were missing, both sides could be
            // equally short and still match.
            EXPECT_GT(text.size(), 200u);
            EXPECT_NE(GameObject::Find(address + "/Panel/BodyView")->GetComponent<ScrollRect>(), nullptr);
            EXPECT_EQ(GameObject::Find(address + "/Panel/Link"), nullptr);
            // The object is destroyed directly and a frame is run, so that the next Find can't
            // meet the old page under the same address.
            GameObject::Destroy(GameObject::Find(address));
            engine.Frame();

            settings.Set(page.link, "https://tavlo.example/page");
            ASSERT_NE(OpenAndWait<PopupView>(page.kind), nullptr);
            EXPECT_EQ(GameObject::Find(address + "/Panel/BodyView"), nullptr);
            ASSERT_NE(GameObject::Find(address + "/Panel/Link"), nullptr);
            EXPECT_EQ(GameObject::Find(address + "/Panel/Link")->GetComponent<Text>()->text,
                      "https://tavlo.example/page");
            GameObject::Destroy(GameObject::Find(address));
            engine.Frame();
            // The link is taken back, because the next language opens the same page and expects
            // the scrolling text again.
            settings.Set(page.link, "");
        }
    }
}

// The options popup carries the contact button: it opens a mail to the
// support address with the configured subject and the form in its body.
TEST_F(OptionPopupTest, TheContactButtonOpensTheSupportMail) {
    RecordingUrlOpener urls;
    urls.Install();
    settings.Set("contact.address", "help@tavlo.example");
    settings.Set("contact.subject", "Tavlo");
    for (const char* language : {"en", "ja"}) {
        settings.Set("language", language);
        PopupOption* popup = OpenOptions();
        ASSERT_NE(popup, nullptr);
        GameObject* contact = GameObject::Find("PopupOption/Panel/ContactButton");
        ASSERT_NE(contact, nullptr);
        const TranslateType type = std::string(language) == "ja" ? TranslateType::Japanese : TranslateType::English;
        EXPECT_EQ(contact->GetComponentInChildren<Text>()->text,
                  SVC::PlayerData().GetTranslateStr(type, TranslationIds::ContactUs));
        // Emptied for each language, so that exactly one URL has to come from this click.
        urls.urls.clear();
        ASSERT_TRUE(contact->GetComponent<Button>()->Click());
        ASSERT_EQ(urls.urls.size(), 1u);
        // rfind with position 0 matches only at the start, so this is a prefix test. The form
        // after "body=" is left out of the comparison.
        EXPECT_EQ(urls.urls[0].rfind("mailto:help@tavlo.example?subject=Tavlo&body=", 0), 0u) << urls.urls[0];
        EXPECT_NE(GameObject::Find("PopupOption"), nullptr);  // the options stay open
        GameObject::Destroy(GameObject::Find("PopupOption"));
        engine.Frame();
    }
}

TEST_F(OptionPopupTest, InitTwiceAddsNothingTwice) {
    PopupOption* popup = OpenOptions();
    ASSERT_NE(popup, nullptr);
    // OpenOptions has already called Init once, so this is the count after the first call. An
    // equal count after the second means that one press of close will not run its handling twice.
    const int listeners = popup->_btnClose->onClick.ListenerCount();
    popup->Init();
    EXPECT_EQ(popup->_btnClose->onClick.ListenerCount(), listeners);
}

}  // namespace
