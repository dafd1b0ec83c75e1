// Screen utilities: the language setting, safe-area anchors, the switcher, and
// the link and contact-mail openers.
#include "engine/DesktopScreen.h"
#include "engine/Engine.h"
#include "platform/AppInfo.h"
#include "platform/Settings.h"
#include "presentation/OpenMailer.h"
#include "presentation/OpenUrl.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/SwitchObject.h"
#include "presentation/TranslateCore.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Tests small screen helpers one by one: choosing the language, fitting content to the safe area,
// switching pages, and opening links and contact mail. Pure functions are checked with tables of
// inputs and results; components are created on game objects, run for a frame where they need one,
// and read back. They find their surroundings through the platform services, so a test puts its
// settings, screen, app information or link opener there before the code that reads them runs.
// Objects installed this way are held by pointer and must live as long as they are used.
class ScreenUtilitiesTest : public ::testing::Test {
protected:
    ScreenUtilitiesTest() : engine(tp.clock, tp.mainThread) {}
    // The service points at the member, not at the argument, so a second call replaces the values
    // in place for whoever reads the settings next.
    void UseSettings(nlohmann::json j) {
        settings = Settings(std::move(j));
        Platform::Services().settings = &settings;
    }
    TestPlatform tp;
    engine::Engine engine;
    Settings settings;
};

// ---- language ----

TEST(TranslateCoreLanguage, SettingFirstThenTheSystemLocale) {
    struct Case {
        const char* setting;
        const char* locale;
        TranslateType expected;
    };
    // The locale's language part must equal "ja" as a whole, up to "_", "." or the end. Hence
    // "jam_JM" is not Japanese although it begins with the same letters.
    const Case cases[] = {
        {"ja", "en_US.UTF-8", TranslateType::Japanese},
        {"en", "ja_JP.UTF-8", TranslateType::English},
        {"", "ja_JP.UTF-8", TranslateType::Japanese},
        {"", "ja", TranslateType::Japanese},
        {"", "ja_JP", TranslateType::Japanese},
        {"", "ja.UTF-8", TranslateType::Japanese},
        {"", "en_GB.UTF-8", TranslateType::English},
        {"", "C", TranslateType::English},
        {"", "", TranslateType::English},
        {"", "jam_JM", TranslateType::English},
        {"fr", "ja_JP.UTF-8", TranslateType::Japanese},  // unknown setting: the locale decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslateCore::ResolveLanguage(c.setting, c.locale), c.expected)
            << "setting '" << c.setting << "' locale '" << c.locale << "'";
}

// Sets an environment variable for one block and puts the old state back at its end, so a test
// does not change the language seen by the tests after it. A null value removes the variable.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied, since the text getenv returns may change once the variable is
        // set again.
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset is removed again, not left as an empty string: had_ keeps the
        // two states apart.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name has to outlive the object; the string literals used
    // below do.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(TranslateCoreLanguage, LocaleVariablesInPosixOrder) {
    {
        // All three are set so that the machine's own locale cannot decide the result. They are
        // restored at the end of the block, before the next case starts.
        ScopedEnv all("LC_ALL", "ja_JP.UTF-8"), msg("LC_MESSAGES", "en_US.UTF-8"), lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(TranslateCore::SystemLocale(), "ja_JP.UTF-8");
    }
    {
        // An empty LC_ALL counts as not set, so the next variable in the order decides.
        ScopedEnv all("LC_ALL", ""), msg("LC_MESSAGES", "ja_JP.UTF-8"), lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(TranslateCore::SystemLocale(), "ja_JP.UTF-8");
    }
    {
        ScopedEnv all("LC_ALL", nullptr), msg("LC_MESSAGES", nullptr), lang("LANG", "ja_JP.eucJP");
        EXPECT_EQ(TranslateCore::SystemLocale(), "ja_JP.eucJP");
    }
}

TEST_F(ScreenUtilitiesTest, NewCoreTakesTheLanguageFromTheSettings) {
    UseSettings({{"language", "en"}});
    auto& core = GameObject::Create("Translate").AddComponent<TranslateCore>();
    EXPECT_EQ(core.setType, TranslateType::English);
    EXPECT_EQ(TranslateCore::Instance(), &core);
    // The setting is read when a core is created, so the change shows in the second core made
    // below.
    UseSettings({{"language", "ja"}});
    EXPECT_EQ(GameObject::Create("Translate2").AddComponent<TranslateCore>().setType, TranslateType::Japanese);
}

// ---- safe area ----

TEST(SafeAreaAnchors, AreaOverScreenSize) {
    struct Case {
        Rect area;
        Vector2 size;
        Vector2 min, max;
    };
    // The upper anchor is the area's far edge over the screen size. In the second case 80 + 2240 =
    // 2320, so max.y is 2320 / 2400.
    const Case cases[] = {
        {{0, 0, 1080, 1920}, {1080, 1920}, {0, 0}, {1, 1}},
        {{0, 80, 1080, 2240}, {1080, 2400}, {0, 80.0f / 2400}, {1, 2320.0f / 2400}},
        {{132, 0, 2124, 1080}, {2400, 1080}, {132.0f / 2400, 0}, {2256.0f / 2400, 1}},  // landscape notch
    };
    for (const auto& c : cases) {
        const auto a = SafeAreaUI::AnchorsFor(c.area, c.size);
        EXPECT_FLOAT_EQ(a.min.x, c.min.x);
        EXPECT_FLOAT_EQ(a.min.y, c.min.y);
        EXPECT_FLOAT_EQ(a.max.x, c.max.x);
        EXPECT_FLOAT_EQ(a.max.y, c.max.y);
    }
}

TEST(ScreenSafeArea, InsetsGiveABottomLeftRectThatNeverGoesNegative) {
    struct Case {
        ScreenInsets insets;
        Rect expected;
    };
    // Insets are given as left, top, right, bottom. In the third case the width is 1080 - 10 - 20
    // = 1050 and the height 2400 - 100 - 50 = 2250, with y at the bottom inset, 50.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 1080, 2400}},
        {{0, 80, 0, 80}, {0, 80, 1080, 2240}},
        {{10, 100, 20, 50}, {10, 50, 1050, 2250}},
        {{0, 2000, 0, 1000}, {0, 1000, 1080, 0}},  // insets overlap: empty, not negative
    };
    for (const auto& c : cases) EXPECT_EQ(engine::DesktopScreen({1080, 2400}, c.insets).SafeArea(), c.expected);
}

TEST_F(ScreenUtilitiesTest, SafeAreaFollowsTheScreenEveryFrameAndChildrenFillIt) {
    engine::DesktopScreen screen({1080, 2400}, {0, 80, 0, 80});
    Platform::Services().screen = &screen;
    auto& area = GameObject::Create("SafeArea", nullptr, true);
    // Stretched with no size offset, so the anchors alone decide the rectangle once the component
    // sets them.
    area.transform().Stretch();
    area.transform().sizeDelta = {0, 0};
    area.AddComponent<SafeAreaUI>();
    auto& child = GameObject::Create("Content", &area.transform(), true);
    child.transform().Stretch();
    engine.Frame();
    EXPECT_FLOAT_EQ(area.transform().anchorMin.y, 80.0f / 2400);
    EXPECT_FLOAT_EQ(area.transform().anchorMax.y, 2320.0f / 2400);
    EXPECT_EQ(area.transform().sizeDelta, Vector2(0, 0));  // offsets untouched

    // The canvas is 1920 high: the child covers the safe share of it.
    const Rect r = child.transform().ScreenRect();
    EXPECT_NEAR(r.y, 1920.0f * 80 / 2400, 0.01);
    EXPECT_NEAR(r.h, 1920.0f * 2240 / 2400, 0.01);

    screen.SetInsets({});  // rotated, or the notch simulation switched off
    // Nobody tells the component about the new insets; it reads the screen again in this frame.
    engine.Frame();
    EXPECT_EQ(area.transform().anchorMin, Vector2(0, 0));
    EXPECT_EQ(area.transform().anchorMax, Vector2(1, 1));
}

TEST_F(ScreenUtilitiesTest, SafeAreaWithoutAScreenFillsTheCanvas) {
    auto& area = GameObject::Create("SafeArea", nullptr, true);
    // Starts away from the expected value, so the check shows that the component really set the
    // anchor.
    area.transform().anchorMin = {0.2f, 0.2f};
    area.AddComponent<SafeAreaUI>();
    engine.Frame();
    EXPECT_EQ(area.transform().anchorMin, Vector2(0, 0));
    EXPECT_EQ(area.transform().anchorMax, Vector2(1, 1));
}

TEST_F(ScreenUtilitiesTest, NotchSimulationFromTheSettings) {
    struct Case {
        nlohmann::json value;
        ScreenInsets expected;
        bool error;
    };
    // An object may name only some sides, and the others are 0. A negative number, a wrong type or
    // an unknown word gives no insets at all and logs an error.
    const Case cases[] = {
        {"notch", engine::DesktopScreen::kNotch, false},
        {{{"top", 96}, {"bottom", 40}}, {0, 96, 0, 40}, false},
        {{{"left", 12.5}}, {12.5f, 0, 0, 0}, false},
        {{{"top", -5}}, {0, 0, 0, 0}, true},
        {{{"top", "big"}}, {0, 0, 0, 0}, true},
        {"island", {0, 0, 0, 0}, true},
        {42, {0, 0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        tp.log.Clear();
        Settings s;
        s.Set("screen.safeArea", c.value);
        EXPECT_EQ(engine::DesktopScreen::InsetsFromSettings(s), c.expected) << c.value.dump();
        EXPECT_EQ(tp.log.Count(LogLevel::Error) > 0, c.error) << c.value.dump();
    }
    EXPECT_EQ(engine::DesktopScreen::InsetsFromSettings(Settings()), ScreenInsets{});
}

// ---- switcher ----

class SwitchObjectTest : public ScreenUtilitiesTest {
protected:
    // Page 0 starts active and the others hidden, which agrees with the switcher's starting index
    // of 0.
    SwitchObjectTest() {
        auto& root = GameObject::Create("Tabs");
        sw = &root.AddComponent<SwitchObject>();
        for (int i = 0; i < 3; ++i) {
            auto& o = GameObject::Create("Page" + std::to_string(i), &root.transform());
            o.SetActive(i == 0);
            pages.push_back(&o);
            sw->_objects.push_back(o.AsRef());
        }
    }
    // One digit per page, in order, so "010" means that only the middle page is active. Every
    // pointer is read, so it cannot be used once a page has been set to null.
    std::string Shown() const {
        std::string s;
        for (auto* p : pages) s += p->activeSelf() ? '1' : '0';
        return s;
    }
    SwitchObject* sw = nullptr;
    std::vector<GameObject*> pages;
};

TEST_F(SwitchObjectTest, RangeChecksAndMoves) {
    struct Step {
        const char* op;
        int arg;
        const char* shown;
        int state;
    };
    // The steps form one sequence, each starting from the state the last one left. A refused step
    // must leave both the pages and the index as they were.
    const Step steps[] = {
        {"switch", -1, "100", 0}, {"switch", 3, "100", 0}, {"prev", 0, "100", 0},  // nothing before the first
        {"next", 0, "010", 1},    {"next", 0, "001", 2},   {"next", 0, "001", 2},  // nothing past the last
        {"prev", 0, "010", 1},    {"switch", 0, "100", 0}, {"add", 1, "110", 1},   // Add keeps the others
        {"add", 3, "110", 1},     {"add", -1, "110", 1},   {"next", 0, "001", 2}, {"switch", 1, "010", 1},
    };
    for (const auto& s : steps) {
        const std::string op = s.op;
        if (op == "switch") sw->Switch(s.arg);
        if (op == "add") sw->Add(s.arg);
        if (op == "next") sw->Next();
        if (op == "prev") sw->Prev();
        EXPECT_EQ(Shown(), s.shown) << op << " " << s.arg;
        EXPECT_EQ(sw->_nowState, s.state) << op << " " << s.arg;
    }
    for (int n : {-1, 3}) EXPECT_FALSE(sw->Check(n)) << n;
    for (int n : {0, 1, 2}) EXPECT_TRUE(sw->Check(n)) << n;
}

TEST_F(SwitchObjectTest, ActionsRunOnceInOrderForTheirIndexOnly) {
    std::vector<std::string> ran;
    sw->AddSwitchAction(2, [&] { ran.push_back("a"); });
    sw->AddSwitchAction(1, [&] { ran.push_back("one"); });
    sw->AddSwitchAction(2, [&] { ran.push_back("b"); });
    sw->Switch(0);
    // Switching to 0 neither runs nor drops the actions that wait for pages 1 and 2.
    EXPECT_TRUE(ran.empty());
    sw->Switch(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // The same index again: its two actions have been used up, so only the one for page 1 is still
    // pending.
    sw->Switch(2);
    EXPECT_EQ(ran.size(), 2u);
    EXPECT_EQ(sw->PendingActions(), 1u);
    sw->Prev();  // reaching 1 by Prev runs its action too
    EXPECT_EQ(ran.back(), "one");
    EXPECT_EQ(sw->PendingActions(), 0u);

    // An out-of-range switch runs nothing; a clear drops what is pending.
    sw->AddSwitchAction(3, [&] { ran.push_back("never"); });
    sw->Switch(3);
    sw->AddSwitchAction(0, [&] { ran.push_back("cleared"); });
    sw->ClearSwitchAction();
    sw->Switch(0);
    // Still the three entries from before, "a", "b" and "one": neither the out-of-range action nor
    // the cleared one has run.
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(SwitchObjectTest, AnActionMayRegisterTheNextOneForItsOwnIndex) {
    int runs = 0;
    sw->AddSwitchAction(1, [&] {
        ++runs;
        // Registers while the actions for index 1 are being run. The switcher must not pick up the
        // new entry in the same pass, or it would run at once and the count would be 2 too early.
        sw->AddSwitchAction(1, [&] { ++runs; });
    });
    sw->Switch(1);
    EXPECT_EQ(runs, 1);  // the new one waits for the next time
    sw->Switch(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(SwitchObjectTest, ADestroyedPageIsSkipped) {
    GameObject::Destroy(pages[1]);
    // The frame carries out the destruction. The test's raw pointer is then cleared because it no
    // longer points to a live page.
    engine.Frame();
    pages[1] = nullptr;
    sw->Switch(1);
    // The index still moves to the destroyed page and the others are hidden, so nothing is shown;
    // the switch is neither refused nor redirected.
    EXPECT_EQ(sw->_nowState, 1);
    EXPECT_FALSE(pages[0]->activeSelf());
    EXPECT_FALSE(pages[2]->activeSelf());
}

// ---- links and mail ----

class FixedAppInfo final : public IAppInfo {
public:
    std::string Version() const override { return "1.2.3"; }
    std::string DataPath() const override { return "/data"; }
    std::string Platform() const override { return "Desktop"; }
    bool IsOnline() const override { return true; }
    void SetTargetFrameRate(int) override {}
    int TargetFrameRate() const override { return 60; }
};

TEST(MailBody, ExactFormEndingWithVersionAndTag) {
    const std::string body = OpenMailer::MailBody("1.2.3", "#tavlo");
    const std::string expected =
        "\n\n---------以下にお問い合わせ情報をご記入ください---------\n\n"
        "お名前\u3000\u3000\u3000\u3000: \n"
        "メッセージ\u3000\u3000: \n"
        "ご利用OS     : Android\n"
        "Version    : 1.2.3#tavlo";
    EXPECT_EQ(body, expected);
    // The last 11 characters are "1.2.3" (5) and "#tavlo" (6). Cutting them off and adding "2.0"
    // gives the whole body for an empty tag.
    EXPECT_EQ(OpenMailer::MailBody("2.0", ""), expected.substr(0, expected.size() - 11) + "2.0");
}

TEST(MailBody, PercentEncodingKeepsOnlyUnreservedCharacters) {
    struct Case {
        std::string in, out;
    };
    // Characters outside ASCII are escaped byte by byte in UTF-8: the wide space U+3000 has three
    // bytes and becomes "%E3%80%80".
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"\n", "%0A"},
        {"&=?#+/:@%,;", "%26%3D%3F%23%2B%2F%3A%40%25%2C%3B"},
        {"\u3000", "%E3%80%80"},
        {"お", "%E3%81%8A"},
        {"!*'()", "%21%2A%27%28%29"},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenMailer::Escape(c.in), c.out) << c.in;
}

TEST_F(ScreenUtilitiesTest, ContactMailLinkFromTheSettings) {
    // The tag holds "&" and "=" on purpose, the characters that would split the link's query if
    // they were not escaped.
    UseSettings(
        {{"contact", {{"address", "help@tavlo.example"}, {"subject", "Tavlo お問い合わせ"}, {"appTag", "&t=1"}}}});
    FixedAppInfo app;
    Platform::Services().app = &app;
    RecordingUrlOpener opener;
    opener.Install();
    auto& mailer = GameObject::Create("Contact").AddComponent<OpenMailer>();
    EXPECT_EQ(mailer.Mail_Title, "Tavlo お問い合わせ");
    mailer.OpenInfo();
    ASSERT_EQ(opener.urls.size(), 1u);
    const std::string& link = opener.urls[0];
    const std::string prefix =
        "mailto:help@tavlo.example?subject=Tavlo%20%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B&body=";
    // Checks the start by itself first, so that the rest of the link can be taken as the body from
    // a known position.
    ASSERT_EQ(link.substr(0, prefix.size()), prefix);
    EXPECT_EQ(link.substr(prefix.size()), OpenMailer::Escape(OpenMailer::MailBody("1.2.3", "&t=1")));
    // The tag's "&" is data, not a second query field; one "&" separates subject and body.
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1);
    EXPECT_NE(link.find("1.2.3%26t%3D1"), std::string::npos);
}

TEST(MailLink, AddressCannotAddQueryFields) {
    // "?", "=" and "&" in the address are escaped but "@" is kept, unlike in Escape, because the
    // address needs it.
    EXPECT_EQ(OpenMailer::MailLink("a?cc=x@y&b@c.example", "s", "b"),
              "mailto:a%3Fcc%3Dx@y%26b@c.example?subject=s&body=b");
}

TEST_F(ScreenUtilitiesTest, OpenLinkHandsTheConfiguredLinkOnOnce) {
    RecordingUrlOpener opener;
    opener.Install();
    auto& link = GameObject::Create("Policy").AddComponent<OpenUrl>();
    link.OpenLink();  // nothing set: an error, nothing opened
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_TRUE(tp.log.Contains("no link set on Policy"));
    link.setURL = "https://tavlo.example/policy";
    link.OpenLink();
    // Compares the whole list, so the earlier call without a link must have added nothing and this
    // one exactly one entry.
    EXPECT_EQ(opener.urls, (std::vector<std::string>{"https://tavlo.example/policy"}));
}

TEST_F(ScreenUtilitiesTest, NoOpenerInstalledIsAnErrorNotACrash) {
    auto& link = GameObject::Create("Info").AddComponent<OpenUrl>();
    link.setURL = "https://tavlo.example";
    link.OpenLink();
    // No contact address is configured either, so this one call accounts for two of the three
    // errors.
    GameObject::Create("Mail").AddComponent<OpenMailer>().OpenInfo();
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 3);  // two without opener, one without address
}

}  // namespace
