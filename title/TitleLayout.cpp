/*
 * Builds the title scene and wires its objects together. TitleLayout creates the scene-change
 * objects first, hands them to the TitleManager, adds the shared services and long-lived UI, and
 * only then draws the canvas through TitleScreen, which needs the controller for its tap handlers.
 * TitleScreen in turn gives its label and error panel to a TitlePrompt, which switches between the
 * two at run time. TitlePictures and the canvas both take the logo's name from TitleLogo, so the
 * picture fetched ahead is the one drawn as long as the language stays the same.
 */
#include "title/TitleLayout.h"

#include "presentation/ChangeScene.h"
#include "core/GameManager.h"
#include "presentation/SceneChenger.h"
#include "title/TitleManager.h"
#include "title/TitlePrompt.h"
#include "costume/CostumeCore.h"
#include "economy/CommonLayout.h"
#include "core/TranslationIds.h"
#include "platform/AppInfo.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/PresentationLayout.h"
#include "presentation/SceneService.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"
#include "services/ServicesLayout.h"

using namespace UiKit;

namespace {
// Japanese has its own logo; every other language gets the English one. The language is read anew
// on each call.
std::string TitleLogo() { return Language() == TranslateType::Japanese ? "title_logo_ja" : "title_logo_en"; }

// The title picture, the logo in the player's language, the breathing prompt,
// the version, and one big invisible control over the screen: a tap anywhere starts.
void TitleScreen(TitleManager& title) {
    auto& root = Screen("TitleCanvas");
    auto& bg = Ui("TitleBackground", &root.transform());
    bg.transform().Stretch();
    Picture(bg, "bg_title", false);

    auto& logo = Ui("TitleLogo", &root.transform());
    FromTop(logo, {900, 560}, 260);
    Picture(logo, TitleLogo());

    auto& tap = Ui("TapToStart", &root.transform());
    tap.transform().Stretch();
    Fill(tap, Color::Clear(), 0, true);
    // The handlers run long after this function has returned, so they capture a Ref by value and
    // look the controller up at each tap. If it is gone by then, the tap does nothing.
    Ref<TitleManager> titleRef = MakeRef(&title);
    tap.AddComponent<Button>().onClick.AddListener([titleRef] {
        if (TitleManager* t = titleRef.Get()) t->TransitionHome();
    });

    auto& promptBack = Ui("PromptBack", &root.transform());
    FromTop(promptBack, {640, 110}, 860);
    Fill(promptBack, Color{1, 1, 1, 0.75f}, 55);
    auto& prompt = Ui("TapToStartLabel", &promptBack.transform());
    prompt.transform().Stretch(20, 0, 20, 0);
    Text& promptText = TrLabel(prompt, TranslationIds::TapToStart, 48, Brown, true);

    auto& version = Ui("VersionLabel", &root.transform());
    version.transform().Place({1, 0}, {360, 60}, {-30, 30}, {1, 0});
    // The app service is optional here: without one, Version() is not called and the label is
    // still built.
    const std::string ver = Platform::Services().app ? Platform::App().Version() : "";
    Text& versionText = Label(version, "ver " + ver, 30, Brown);
    versionText.alignment = TextAlign::Right;

    // Shown instead of the prompt when the game data cannot be used.
    auto& error = Ui("MasterDataError", &root.transform());
    error.transform().Place({0.5f, 0.5f}, {960, 900}, {0, -120});
    Fill(error, Panel, 48, true);
    auto& errorTitle = Ui("Title", &error.transform());
    FromTop(errorTitle, {880, 100}, 40);
    Text& errorTitleText = TrLabel(errorTitle, TranslationIds::MasterDataErrorTitle, 44, Brown, true);
    auto& errorBody = Ui("Errors", &error.transform());
    errorBody.transform().Stretch(50, 40, 50, 160);
    Text& errorText = Label(errorBody, "", 30, Brown);
    errorText.alignment = TextAlign::Left;
    errorText.verticalAlignment = TextVAlign::Top;
    // The panel is built complete but hidden; TitlePrompt::Update turns it on when load errors
    // appear.
    error.SetActive(false);

    // The component sits on the canvas root, not on the label: it deactivates the label's object
    // when it shows an error, and must not switch off its own object with it.
    auto& promptComp = root.AddComponent<TitlePrompt>();
    promptComp.label = MakeRef(&promptText);
    promptComp.errorPanel = error.AsRef();
    promptComp.errorTitle = MakeRef(&errorTitleText);
    promptComp.errorText = MakeRef(&errorText);

    // The setting is read once, while the scene is being built; changing it later does not add or
    // remove these buttons on a canvas that already exists.
    if (Platform::Config().Bool("debug.controls")) {
        auto add = PinkButton(&root.transform(), "DebugAddDiamond", "+1000", {220, 90});
        add.obj.transform().Place({0, 1}, {220, 90}, {140, -220});
        add.button.onClick.AddListener([titleRef] {
            if (TitleManager* t = titleRef.Get()) t->DebugAddDiamond();
        });
        auto reset = PinkButton(&root.transform(), "DebugDataReset", "Reset", {220, 90});
        reset.obj.transform().Place({1, 1}, {220, 90}, {-140, -220});
        reset.button.onClick.AddListener([titleRef] {
            if (TitleManager* t = titleRef.Get()) t->DebugDataReset();
        });
        // The sample user-account screens.
        struct Sample {
            const char* name;
            Scenes scene;
            // A translation id, not a text: it feeds both the first caption and the TranslateText
            // component.
            int label;
        } samples[] = {
            {"DebugLoginsignin", Scenes::Loginsignin, TranslationIds::AccountTabSignIn},
            {"DebugLogOut", Scenes::LogOut, TranslationIds::LogOutButton},
            {"DebugCurrentUser", Scenes::CurrentUser, TranslationIds::AccountTabUser},
        };
        // Centres fall at -340, 0 and 340. With buttons 320 wide, the step of 340 leaves a gap of
        // 20; a fourth sample would land at 680 and put the row off centre, so the start value has
        // to change with the count.
        float x = -340;
        for (const Sample& sample : samples) {
            auto b = PinkButton(&root.transform(), sample.name, Tr(sample.label), {320, 90});
            b.obj.transform().Place({0.5f, 0}, {320, 90}, {x, 130}, {0.5f, 0});
            b.label.fontSize = 34;
            b.label.gameObject().AddComponent<TranslateText>()._targetID = sample.label;
            // Copied out of the sample because the array ends with this block, while the handler
            // runs later.
            const Scenes to = sample.scene;
            b.button.onClick.AddListener([to] { SVC::Scene().LoadScene(to); });
            x += 340;
        }
    }
}
}  // namespace

// A picture added to TitleScreen has to be named here too, or it is not fetched ahead with the
// others.
std::vector<std::string> TitlePictures() { return {"ui", "bg_title", "icons", TitleLogo()}; }

void TitleLayout() {
    auto& switcher = GameObject::Create("SceneChanger");
    switcher.AddComponent<SceneChenger>();

    auto& toHome = GameObject::Create("ToHome");
    auto& change = toHome.AddComponent<ChangeScene>();
    // The destination is fixed here; TitleManager::TransitionHome only triggers the change through
    // _cScene.
    change.sceneName = Scenes::Home;
    change.IsQuickChange = false;

    auto& root = GameObject::Create("TitleManager");
    auto& title = root.AddComponent<TitleManager>();
    title.sceneChangerObj = switcher.AsRef();
    title._cScene = MakeRef(&change);

    // The costume manager asks for the game data and then reads the records.
    GameObject::Create("CostumeCore").AddComponent<CostumeCore>();
    ServicesLayout();
    PresentationLayout();
    // The header, the reveal panel and the ads, kept for every later screen.
    BuildLongLivedUi();
    TitleScreen(title);
}
