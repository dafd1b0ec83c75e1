// The text field: focus by a tap, typing, Backspace by character, the limit,
// a masked password, Enter and Tab, and the keyboard's queue.
#include "engine/input/TextInputQueue.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/engine/UiFixture.h"

#include <string>
#include <vector>

namespace {

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        tp.services.textInput = &keys;
        Platform::Install(tp.services);
        engine.onInput = [this] {
            pointer.BeginFrame();
            keys.BeginFrame();
            engine::EventRouter::Current().Process(pointer);
        };
        auto& c = MakeCanvas("Screen");
        name = &Field(c, "Name", 100);
        secret = &Field(c, "Secret", 300);
        secret->contentType = InputField::ContentType::Password;
        MakeBox("Elsewhere", c, 100, 800, 400, 200);
        engine.RunFrames(1);
    }
    InputField& Field(GameObject& canvas, const std::string& n, float y) {
        auto& box = MakeBox(n, canvas, 100, y, 800, 120);
        auto& text = GameObject::Create("Text", &box.transform(), true);
        text.transform().Stretch();
        auto& f = box.AddComponent<InputField>();
        f.textComponent = MakeRef(&text.AddComponent<Text>());
        auto& hint = GameObject::Create("Placeholder", &box.transform(), true);
        f.placeholder = hint.AsRef();
        return f;
    }
    void Type(const std::string& s) {
        keys.PushText(s);
        engine.RunFrames(1);
    }
    void Key(TextInputEvent::Kind k) {
        keys.PushKey(k);
        engine.RunFrames(1);
    }
    engine::TextInputQueue keys;
    InputField* name = nullptr;
    InputField* secret = nullptr;
};

TEST_F(InputFieldTest, ATapFocusesAndTypingGoesToTheFocusedFieldOnly) {
    Type("lost");  // nothing focused: nothing typed
    EXPECT_FALSE(keys.Active());
    Tap(500, 160);
    EXPECT_TRUE(name->isFocused());
    EXPECT_TRUE(keys.Active());
    EXPECT_FALSE(name->placeholder->activeSelf());
    Type("ali");
    Type("ce");
    EXPECT_EQ(name->text(), "alice");
    EXPECT_EQ(name->textComponent->text, "alice");
    Tap(500, 360);
    EXPECT_FALSE(name->isFocused());
    EXPECT_TRUE(secret->isFocused());
    Type("pw");
    EXPECT_EQ(name->text(), "alice");
    EXPECT_EQ(secret->text(), "pw");
    Tap(300, 900);  // a press elsewhere ends the focus
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_FALSE(keys.Active());
    Type("x");
    EXPECT_EQ(secret->text(), "pw");
}

TEST_F(InputFieldTest, EditingByCharacterWithinTheLimit) {
    name->characterLimit = 5;
    name->ActivateInputField();
    struct Step {
        const char* typed;  // nullptr: Backspace
        const char* text;
    } steps[] = {
        {"ab", "ab"},
        {"かな", "abかな"},
        {nullptr, "abか"},
        {"😀x", "abか😀x"},
        {"yz", "abか😀x"},  // the limit counts characters, not bytes
        {nullptr, "abか😀"},
        {nullptr, "abか"},
        {nullptr, "ab"},
        {nullptr, "a"},
        {nullptr, ""},
        {nullptr, ""},
        {"a\tb\nc\x7f", "abc"},  // control characters never go in
        {"\xff\xfe"
         "d",
         "abcd"},  // nor broken bytes
    };
    for (const Step& s : steps) {
        if (s.typed)
            Type(s.typed);
        else
            Key(TextInputEvent::Kind::Backspace);
        EXPECT_EQ(name->text(), s.text) << (s.typed ? s.typed : "backspace");
    }
}

TEST_F(InputFieldTest, APasswordShowsOnlyDots) {
    secret->ActivateInputField();
    Type("hunter22");
    EXPECT_EQ(secret->text(), "hunter22");
    EXPECT_EQ(secret->textComponent->text, "********");
    std::vector<std::pair<std::string, std::string>> fields;
    secret->Describe(fields);
    for (auto& [key, value] : fields) EXPECT_EQ(value.find("hunter"), std::string::npos) << key;
    Key(TextInputEvent::Kind::Backspace);
    EXPECT_EQ(secret->textComponent->text, "*******");
}

TEST_F(InputFieldTest, EnterSubmitsAndTabMovesOn) {
    std::vector<std::string> submitted;
    name->onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    int changes = 0;
    name->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    name->ActivateInputField();
    Type("bob");
    Key(TextInputEvent::Kind::Next);
    EXPECT_TRUE(secret->isFocused());
    Key(TextInputEvent::Kind::Next);  // round to the first again
    EXPECT_TRUE(name->isFocused());
    Key(TextInputEvent::Kind::Submit);
    EXPECT_EQ(submitted, std::vector<std::string>{"bob"});
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(changes, 1);
}

TEST_F(InputFieldTest, AFieldThatGoesAwayGivesTheKeyboardBack) {
    name->ActivateInputField();
    EXPECT_TRUE(keys.Active());
    name->gameObject().SetActive(false);
    EXPECT_FALSE(keys.Active());
    EXPECT_EQ(InputField::Focused(), nullptr);
    secret->ActivateInputField();
    GameObject::Destroy(&secret->gameObject());
    engine.RunFrames(1);
    EXPECT_FALSE(keys.Active());
}

}  // namespace
