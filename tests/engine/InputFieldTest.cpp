// The text field: focus by a tap, typing, editing at the caret by character,
// the limit, a masked password, Enter and Tab, the input method's
// composition, scrolling and taps in the text, and the keyboard's queue.
#include "engine/input/TextInputQueue.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/engine/UiFixture.h"

#include <string>
#include <vector>

namespace {

// Two fields on one canvas, Name above Secret, share one keyboard queue. The tests push taps, text
// and keys, run a frame, and then read both the field's stored text and what its Text component
// shows, since the two differ for passwords, compositions and scrolled text.
class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        // The queue goes into the services before the fields are built, so the tests push into the
        // same queue that the fields use.
        tp.services.textInput = &keys;
        Platform::Install(tp.services);
        // Both inputs begin their frame before the router processes the pointer, so a tap and a
        // key press each take effect through an ordinary engine frame.
        engine.onInput = [this] {
            pointer.BeginFrame();
            keys.BeginFrame();
            engine::EventRouter::Current().Process(pointer);
        };
        auto& c = MakeCanvas("Screen");
        name = &Field(c, "Name", 100);
        secret = &Field(c, "Secret", 300);
        secret->contentType = InputField::ContentType::Password;
        // A target for taps outside both fields: it covers y 800 to 1000, while Name ends at 220
        // and Secret at 420. Tap(300, 900) lands here.
        MakeBox("Elsewhere", c, 100, 800, 400, 200);
        engine.RunFrames(1);
    }
    // Builds a field 800 wide and 120 high whose left edge is at x = 100, which the tap positions
    // and caret sums below rely on. The caret is a child of the text, so its position is measured
    // within the text and not on the canvas.
    InputField& Field(GameObject& canvas, const std::string& n, float y) {
        auto& box = MakeBox(n, canvas, 100, y, 800, 120);
        auto& text = GameObject::Create("Text", &box.transform(), true);
        text.transform().Stretch();
        auto& f = box.AddComponent<InputField>();
        f.textComponent = MakeRef(&text.AddComponent<Text>());
        auto& hint = GameObject::Create("Placeholder", &box.transform(), true);
        f.placeholder = hint.AsRef();
        auto& caret = GameObject::Create("Caret", &text.transform(), true);
        caret.transform().sizeDelta = {4, 50};
        f.caret = caret.AsRef();
        return f;
    }
    // The caret in characters from the start.
    static size_t CaretOf(const InputField& f) {
        size_t n = 0;
        // caretPosition counts bytes. In UTF-8 the bytes after a character's first have the form
        // 10xxxxxx, so only the others are counted: in "かな" a caret at byte 3 gives 1.
        for (size_t i = 0; i < f.caretPosition(); ++i)
            if ((static_cast<unsigned char>(f.text()[i]) & 0xC0) != 0x80) ++n;
        return n;
    }
    // Puts the caret after the first n characters of the field's text.
    static void PutCaret(InputField& f, size_t n) {
        size_t pos = 0;
        // Each round steps over one first byte and then over the bytes that continue it. An n
        // beyond the end stops at the end of the text.
        for (; n > 0 && pos < f.text().size(); --n) {
            ++pos;
            while (pos < f.text().size() && (static_cast<unsigned char>(f.text()[pos]) & 0xC0) == 0x80) ++pos;
        }
        f.SetCaretPosition(pos);
    }
    // The middle of the caret, from the text's left edge.
    static float CaretX(const InputField& f) {
        // The caret is 4 wide, so half of that is added: a middle at 0 means a position of -2.
        return f.caret->transform().anchoredPosition.x + f.caret->transform().sizeDelta.x / 2;
    }
    // Runs the frame before it returns, so a test can check the result on its next line. The whole
    // string goes in as one event, which matters where changes are counted.
    void Type(const std::string& s) {
        keys.PushText(s);
        engine.RunFrames(1);
    }
    void Key(TextInputEvent::Kind k) {
        keys.PushKey(k);
        engine.RunFrames(1);
    }
    engine::TextInputQueue keys;
    // Set by the constructor; the objects belong to the scene, not to the fixture.
    InputField* name = nullptr;
    InputField* secret = nullptr;
};

// The text pushed before any focus must be dropped, not kept for later: the field reads "alice"
// afterwards, without "lost" in front.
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
    // The steps build on one another, so their order matters. "abか😀x" is five characters in ten
    // bytes and fills the limit, which is why "yz" adds nothing, while the Backspace after it
    // removes one whole character.
    for (const Step& s : steps) {
        if (s.typed)
            Type(s.typed);
        else
            Key(TextInputEvent::Kind::Backspace);
        EXPECT_EQ(name->text(), s.text) << (s.typed ? s.typed : "backspace");
    }
}

TEST_F(InputFieldTest, EditingAtTheCaret) {
    using K = TextInputEvent::Kind;
    // Both caret columns count characters; PutCaret and CaretOf translate them to and from bytes.
    // In "a😀b" a caret of 2 is byte 5, so Backspace there has to remove four bytes.
    struct Case {
        const char* text;
        size_t caret;
        K key;
        const char* typed;  // for K::Text
        const char* wantText;
        size_t wantCaret;
    } cases[] = {
        {"abc", 1, K::Left, "", "abc", 0},
        {"abc", 0, K::Left, "", "abc", 0},
        {"abc", 2, K::Right, "", "abc", 3},
        {"abc", 3, K::Right, "", "abc", 3},
        {"abc", 2, K::Home, "", "abc", 0},
        {"abc", 0, K::End, "", "abc", 3},
        {"abc", 1, K::Backspace, "", "bc", 0},
        {"abc", 0, K::Backspace, "", "abc", 0},
        {"abc", 1, K::Delete, "", "ac", 1},
        {"abc", 3, K::Delete, "", "abc", 3},
        {"abc", 1, K::Text, "xy", "axybc", 3},
        {"abc", 0, K::Text, "x", "xabc", 1},
        {"かな漢字", 1, K::Right, "", "かな漢字", 2},
        {"かな漢字", 3, K::Left, "", "かな漢字", 2},
        {"かな漢字", 2, K::Backspace, "", "か漢字", 1},
        {"かな漢字", 2, K::Delete, "", "かな字", 2},
        {"かな漢字", 4, K::Delete, "", "かな漢字", 4},
        {"かな漢字", 2, K::End, "", "かな漢字", 4},
        {"かな", 1, K::Text, "ab", "かabな", 3},
        {"a😀b", 1, K::Delete, "", "ab", 1},
        {"a😀b", 2, K::Left, "", "a😀b", 1},
        {"a😀b", 2, K::Backspace, "", "ab", 1},
    };
    name->ActivateInputField();
    engine.RunFrames(1);
    for (const Case& c : cases) {
        // Every case starts from its own text and caret, so the cases don't depend on each other.
        // The text has to be set first because PutCaret walks through it to find the byte
        // position.
        name->SetText(c.text);
        PutCaret(*name, c.caret);
        if (c.key == K::Text)
            Type(c.typed);
        else
            Key(c.key);
        const std::string what = std::string(c.text) + " @" + std::to_string(c.caret) + " key " +
                                 std::to_string(static_cast<int>(c.key)) + " " + c.typed;
        EXPECT_EQ(name->text(), c.wantText) << what;
        EXPECT_EQ(CaretOf(*name), c.wantCaret) << what;
    }
    name->SetText("かな");
    // The caret now stands at byte 3. The next line asks for byte 4, inside な, which must bring it
    // back to 3.
    PutCaret(*name, 1);
    name->SetCaretPosition(name->caretPosition() + 1);  // inside a character: back to its start
    EXPECT_EQ(CaretOf(*name), 1u);
}

TEST_F(InputFieldTest, TheLimitTakesOnlyWhatFitsAtTheCaret) {
    name->characterLimit = 5;
    name->ActivateInputField();
    Type("abかd");
    PutCaret(*name, 2);
    // Four of five places are taken, so only X goes in, at the caret, and YZ is dropped. The text
    // after the caret is kept rather than pushed out.
    Type("XYZ");
    EXPECT_EQ(name->text(), "abXかd");
    EXPECT_EQ(CaretOf(*name), 3u);
    Type("Q");
    EXPECT_EQ(name->text(), "abXかd");
    // Removes か, the character after the caret, and so makes room for just one of the two typed
    // next.
    Key(TextInputEvent::Kind::Delete);
    Type("漢字");
    EXPECT_EQ(name->text(), "abX漢d");
    EXPECT_EQ(CaretOf(*name), 4u);
}

TEST_F(InputFieldTest, ACompositionShowsAtTheCaretButIsNeverText) {
    int changes = 0;
    name->onValueChanged.AddListener([&](const std::string&) { ++changes; });
    name->ActivateInputField();
    Type("ab");
    Key(TextInputEvent::Kind::Left);
    // Typing "ab" has already raised a change; from here on the count shows what the composition
    // alone causes.
    changes = 0;
    keys.PushComposition("か");
    engine.RunFrames(1);
    // Replaces the earlier "か" instead of adding to it, so the field shows "かん" once, between a
    // and b.
    keys.PushComposition("かん");
    Key(TextInputEvent::Kind::Left);       // the input method's own key while it composes
    Key(TextInputEvent::Kind::Backspace);  // likewise
    EXPECT_EQ(name->text(), "ab");
    EXPECT_EQ(name->composition(), "かん");
    EXPECT_EQ(name->textComponent->text, "aかんb");
    EXPECT_EQ(changes, 0);
    keys.PushText("漢");  // the commit replaces the composition
    // The commit and the end of the composition arrive in the same frame and must count as a
    // single change.
    keys.PushComposition("");
    engine.RunFrames(1);
    EXPECT_EQ(name->text(), "a漢b");
    EXPECT_EQ(name->composition(), "");
    EXPECT_EQ(CaretOf(*name), 2u);
    EXPECT_EQ(changes, 1);
    keys.PushComposition("じ");
    engine.RunFrames(1);
    Tap(300, 900);  // the focus ends: an unfinished composition goes with it
    EXPECT_EQ(name->text(), "a漢b");
    EXPECT_EQ(name->textComponent->text, "a漢b");
    EXPECT_EQ(changes, 1);

    secret->ActivateInputField();
    Type("pw");
    keys.PushComposition("ひみつ");
    engine.RunFrames(1);
    EXPECT_EQ(secret->text(), "pw");
    // Two typed characters and three composed ones give five stars: the composition is masked like
    // the text itself.
    EXPECT_EQ(secret->textComponent->text, "*****");
    std::vector<std::pair<std::string, std::string>> fields;
    secret->Describe(fields);
    // What the field tells about itself must contain neither the composition nor the password.
    for (auto& [key, value] : fields) {
        EXPECT_EQ(value.find("ひ"), std::string::npos) << key;
        EXPECT_EQ(value.find("pw"), std::string::npos) << key;
    }
}

TEST_F(InputFieldTest, TheCaretStaysInViewAndATapPutsItBetweenCharacters) {
    // Without a renderer a character is 0.55 of the font size wide: 22 pixels,
    // 35 of them fit in the 800-pixel field beside the caret.
    Rect caretArea;
    // Records where the field reports its caret to the queue. This is in canvas coordinates, so
    // the field's left edge of 100 is added to the caret's place in the text.
    keys.onCaretMoved = [&](const Rect& r) { caretArea = r; };
    const std::string digits = "01234567890123456789012345678901234567890123456789";
    name->ActivateInputField();
    Type(digits);
    // Of 50 digits the last 35 are in view, so the first one shown is number 15, counted from 0,
    // and the caret stands at 35 * 22 = 770.
    EXPECT_EQ(name->textComponent->text, digits.substr(15));
    EXPECT_FLOAT_EQ(CaretX(*name), 35 * 22);
    EXPECT_FLOAT_EQ(caretArea.x, 100 + 35 * 22);
    Key(TextInputEvent::Kind::Home);
    EXPECT_EQ(name->textComponent->text, digits.substr(0, 35));
    EXPECT_FLOAT_EQ(CaretX(*name), 0);
    EXPECT_FLOAT_EQ(caretArea.x, 100);
    // The tap is 74 pixels into the text, between the boundaries at 66 and 88, and 66 is the
    // nearer.
    Tap(100 + 3 * 22 + 8, 160);  // nearer the boundary after "012" than after "0123"
    EXPECT_EQ(CaretOf(*name), 3u);
    Key(TextInputEvent::Kind::End);
    // 234 pixels in, the boundary at 242 is nearer than the one at 220: 11 characters into the
    // view, and 15 scrolled out before it, make 26.
    Tap(100 + 10 * 22 + 14, 160);  // scrolled by 15: after the 26th character
    EXPECT_EQ(CaretOf(*name), 26u);
    // 780 pixels in, beyond the 770 that the shown digits take up, so the caret goes to the end of
    // the text.
    Tap(880, 160);  // past the end of the shown text
    EXPECT_EQ(CaretOf(*name), 50u);

    secret->ActivateInputField();
    Type("pw12");
    Key(TextInputEvent::Kind::Left);
    Key(TextInputEvent::Kind::Left);
    EXPECT_EQ(secret->textComponent->text, "****");
    // The caret is placed by the stars on show: two steps left from 4 leave two of them before it,
    // 44 pixels.
    EXPECT_FLOAT_EQ(CaretX(*secret), 2 * 22);  // between the second and third dots
}

TEST_F(InputFieldTest, APasswordShowsOnlyDots) {
    secret->ActivateInputField();
    Type("hunter22");
    EXPECT_EQ(secret->text(), "hunter22");
    EXPECT_EQ(secret->textComponent->text, "********");
    std::vector<std::pair<std::string, std::string>> fields;
    secret->Describe(fields);
    for (auto& [key, value] : fields) EXPECT_EQ(value.find("hunter"), std::string::npos) << key;
    // Editing works on the real text, and the mask follows it from eight stars to seven.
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
    // There are two fields, so the first Next reaches Secret and the second comes back round to
    // Name.
    Key(TextInputEvent::Kind::Next);
    EXPECT_TRUE(secret->isFocused());
    Key(TextInputEvent::Kind::Next);  // round to the first again
    EXPECT_TRUE(name->isFocused());
    Key(TextInputEvent::Kind::Submit);
    EXPECT_EQ(submitted, std::vector<std::string>{"bob"});
    EXPECT_EQ(InputField::Focused(), nullptr);
    // "bob" came as one event and counts once; moving the focus and submitting change no text.
    EXPECT_EQ(changes, 1);
}

TEST_F(InputFieldTest, AFieldThatGoesAwayGivesTheKeyboardBack) {
    name->ActivateInputField();
    EXPECT_TRUE(keys.Active());
    // No frame runs before the checks, so switching the object off must release the keyboard at
    // once.
    name->gameObject().SetActive(false);
    EXPECT_FALSE(keys.Active());
    EXPECT_EQ(InputField::Focused(), nullptr);
    secret->ActivateInputField();
    // For a destroyed field the keyboard is checked only after a further frame has run.
    GameObject::Destroy(&secret->gameObject());
    engine.RunFrames(1);
    EXPECT_FALSE(keys.Active());
}

}  // namespace
