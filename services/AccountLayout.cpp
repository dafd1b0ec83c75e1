#include "services/AccountLayout.h"

#include "core/GameManager.h"
#include "core/Scenes.h"
#include "core/TranslationIds.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/SafeAreaUI.h"
#include "presentation/SceneService.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"
#include "services/CurrentUserLabel.h"
#include "services/LogOutController.h"
#include "services/LoginsigninController.h"

using namespace UiKit;

namespace {
// Below the currency header and its donation-box icon.
constexpr float kTabsTop = 330;
constexpr float kPanelTop = 460;
constexpr Vector2 kPanelSize{960, 1020};

// A button whose label follows the player's language.
ButtonParts TrButton(Transform* parent, const std::string& name, int id, Vector2 size, Color face, Color shade) {
    ButtonParts b = MakeButton(parent, name, Tr(id), size, face, shade);
    b.label.gameObject().AddComponent<TranslateText>()._targetID = id;
    return b;
}

// The screen, its panel, the tabs to the three screens (this one lit), the
// current-user line under the panel (not on the current-user screen, whose
// panel shows that line itself) and the back button. Answers the panel.
Transform& Frame(const std::string& rootName, Scenes here) {
    auto& root = Screen(rootName);
    auto& bg = Ui("Background", &root.transform());
    bg.transform().Stretch();
    Fill(bg, Cream);
    auto& safe = Ui("SafeArea", &root.transform());
    safe.transform().Stretch();
    safe.AddComponent<SafeAreaUI>();
    Transform* s = &safe.transform();

    struct Tab {
        const char* name;
        Scenes scene;
        int label;
    } tabs[] = {
        {"TabLoginsignin", Scenes::Loginsignin, TranslationIds::AccountTabSignIn},
        {"TabLogOut", Scenes::LogOut, TranslationIds::LogOutButton},
        {"TabCurrentUser", Scenes::CurrentUser, TranslationIds::AccountTabUser},
    };
    float x = -330;
    for (const Tab& t : tabs) {
        const bool lit = t.scene == here;
        ButtonParts b = TrButton(s, t.name, t.label, {320, 100}, lit ? Mint : Muted, lit ? MintShade : MutedShade);
        b.obj.transform().Place({0.5f, 1}, {320, 100}, {x, -kTabsTop}, {0.5f, 1});
        b.label.fontSize = 36;
        x += 330;
        if (lit) {
            b.button.interactable = false;
            b.button.disabledColor = Color::White();
            continue;
        }
        const Scenes to = t.scene;
        b.button.onClick.AddListener([to] { SVC::Scene().LoadScene(to); });
    }

    auto& panel = Ui("AccountPanel", s);
    FromTop(panel, kPanelSize, kPanelTop);
    Fill(panel, Panel, 48);

    if (here != Scenes::CurrentUser) {
        auto& user = Ui("CurrentUserLine", s);
        FromTop(user, {960, 90}, kPanelTop + kPanelSize.y + 20);
        Text& userText = Label(user, "", 40, Brown, true);
        user.AddComponent<CurrentUserLabel>().label = MakeRef(&userText);
    }

    HomeReturnButton(s, {420, 124}, 110);
    return panel.transform();
}

// A caption over a one-line text field; answers the field.
InputField& Field(Transform& panel, const std::string& name, int hint, float top, InputField::ContentType type,
                  int limit) {
    auto& caption = Ui(name + "Caption", &panel);
    FromTop(caption, {840, 56}, top);
    Text& captionText = TrLabel(caption, hint, 34, Brown, true);
    captionText.alignment = TextAlign::Left;

    auto& box = Ui(name, &panel);
    FromTop(box, {840, 116}, top + 62);
    Fill(box, Color::White(), 24, true);
    auto& textObj = Ui("Text", &box.transform());
    textObj.transform().Stretch(30, 10, 30, 10);
    Text& text = Label(textObj, "", 44, Brown);
    text.alignment = TextAlign::Left;
    text.bestFit = false;
    auto& placeholder = Ui("Placeholder", &box.transform());
    placeholder.transform().Stretch(30, 10, 30, 10);
    Text& hintText = TrLabel(placeholder, hint, 40, Muted);
    hintText.alignment = TextAlign::Left;
    auto& caret = Ui("Caret", &textObj.transform());
    caret.transform().Place({0, 0.5f}, {4, 56}, {0, 0}, {0, 0.5f});
    Fill(caret, Pink, 2);
    caret.SetActive(false);
    // Under what an input method composes, before it is committed.
    auto& underline = Ui("Composition", &textObj.transform());
    underline.transform().Place({0, 0.5f}, {0, 4}, {0, -30}, {0, 0.5f});
    Fill(underline, Brown, 0);
    underline.SetActive(false);

    auto& field = box.AddComponent<InputField>();
    field.contentType = type;
    field.characterLimit = limit;
    field.textComponent = MakeRef(&text);
    field.placeholder = placeholder.AsRef();
    field.caret = caret.AsRef();
    field.compositionUnderline = underline.AsRef();
    field.normalColor = Color::White();
    field.pressedColor = Color::Hex(0xFFF0F4);
    return field;
}

// The line where a request's outcome shows.
Text& ResultLine(Transform& panel, float top, float height) {
    auto& result = Ui("ResultLabel", &panel);
    FromTop(result, {860, height}, top);
    Text& t = Label(result, "", 38, Brown);
    t.bestFit = true;
    return t;
}
}  // namespace

void LoginsigninLayout() {
    auto& controller = GameObject::Create("LoginsigninController").AddComponent<LoginsigninController>();
    Transform& panel = Frame("LoginsigninRoot", Scenes::Loginsignin);
    // The data store's own limits: 32 for a name, 254 for an address, 128 for a password.
    controller.userName = MakeRef(
        &Field(panel, "UserNameField", TranslationIds::UserNameHint, 50, InputField::ContentType::Standard, 32));
    controller.email = MakeRef(
        &Field(panel, "EmailField", TranslationIds::EmailHint, 265, InputField::ContentType::EmailAddress, 254));
    controller.password = MakeRef(
        &Field(panel, "PasswordField", TranslationIds::PasswordHint, 480, InputField::ContentType::Password, 128));

    Ref<LoginsigninController> self = MakeRef(&controller);
    ButtonParts signUp = TrButton(&panel, "SignUpButton", TranslationIds::SignUpButton, {400, 124}, Mint, MintShade);
    signUp.obj.transform().Place({0.5f, 1}, {400, 124}, {-215, -740}, {0.5f, 1});
    signUp.button.onClick.AddListener([self] {
        if (auto* c = self.Get()) c->SignUp();
    });
    ButtonParts logIn = TrButton(&panel, "LogInButton", TranslationIds::LogInButton, {400, 124}, Pink, PinkShade);
    logIn.obj.transform().Place({0.5f, 1}, {400, 124}, {215, -740}, {0.5f, 1});
    logIn.button.onClick.AddListener([self] {
        if (auto* c = self.Get()) c->LogIn();
    });
    controller.signUpButton = MakeRef(&signUp.button);
    controller.logInButton = MakeRef(&logIn.button);
    controller.resultLabel = MakeRef(&ResultLine(panel, 900, 110));
}

void LogOutLayout() {
    auto& controller = GameObject::Create("LogOutController").AddComponent<LogOutController>();
    Transform& panel = Frame("LogOutRoot", Scenes::LogOut);
    Ref<LogOutController> self = MakeRef(&controller);
    ButtonParts logOut = TrButton(&panel, "LogOutButton", TranslationIds::LogOutButton, {480, 130}, Pink, PinkShade);
    logOut.obj.transform().Place({0.5f, 1}, {480, 130}, {0, -380}, {0.5f, 1});
    logOut.button.onClick.AddListener([self] {
        if (auto* c = self.Get()) c->LogOut();
    });
    controller.logOutButton = MakeRef(&logOut.button);
    controller.resultLabel = MakeRef(&ResultLine(panel, 600, 160));
}

void CurrentUserLayout() {
    Transform& panel = Frame("CurrentUserRoot", Scenes::CurrentUser);
    auto& big = Ui("CurrentUserBig", &panel);
    big.transform().Stretch(60, 300, 60, 300);
    Text& t = Label(big, "", 56, Brown, true);
    big.AddComponent<CurrentUserLabel>().label = MakeRef(&t);
}
