/*
 * Builds the popups' object trees in code and registers one builder per address. A builder works
 * inside GameObject::Instantiate: it takes the canvas, backdrop and panel from PopupFrame, adds
 * its controls, and stores references to them in the popup component, where the base wiring looks
 * for its buttons. The three information pages share BuildPage, while the message and options
 * popups have builders of their own. Listeners hold Ref handles and look their component up at the
 * press or change, so one that is gone is skipped.
 */
#include "presentation/PopupLayouts.h"

#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TranslationIds.h"
#include "platform/AssetLoader.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/OpenMailer.h"
#include "presentation/OpenUrl.h"
#include "presentation/PopupMessage.h"
#include "presentation/PopupOption.h"
#include "presentation/PopupView.h"
#include "presentation/Popups.h"
#include "presentation/SoundManager.h"
#include "presentation/TranslateCore.h"
#include "presentation/UiKit.h"

#include <algorithm>
#include <string>

namespace PopupLayouts {
namespace {

constexpr Color kPanel = UiKit::Panel;
constexpr Color kPanelEdge = UiKit::PanelEdge;
constexpr Color kPink = UiKit::Pink;
constexpr Color kPinkShade = UiKit::PinkShade;
constexpr Color kMuted = UiKit::Muted;
constexpr Color kMutedShade = UiKit::MutedShade;
constexpr Color kBrown = UiKit::Brown;
constexpr Color kLink = Color::Hex(0xD45F86);
constexpr Color kTrack = Color::Hex(0xEBDACB);
constexpr Color kDim{0.24f, 0.16f, 0.12f, 0.45f};
// An information page with its own text.
constexpr Vector2 kPageSize{940, 1560};

using UiKit::Fill;
using UiKit::FromBottom;
using UiKit::FromTop;
using UiKit::Label;
using UiKit::Language;
using UiKit::Tr;
using UiKit::Ui;

// The popup above every popup open now.
int NextSortingOrder() {
    // Starting one below the base makes the first popup land on it: 499 + 1 = 500. With popups at
    // 500 and 501 the result is 502.
    int order = BaseSortingOrder - 1;
    // The canvas is looked for on the popup component's own object, so a builder has to add its
    // popup component to the root that PopupFrame made; otherwise the popup is left out of the
    // count.
    for (PopupBase* open : GameObject::FindObjectsOfType<PopupBase>(true))
        if (Canvas* canvas = open->GetComponent<Canvas>()) order = std::max(order, canvas->sortingOrder);
    return order + 1;
}

// The root with its canvas, the dimmed backdrop that takes every touch
// meant for the screen beneath, and the panel.
struct Frame {
    GameObject& root;
    GameObject& panel;
};
Frame PopupFrame(const std::string& name, Vector2 panelSize) {
    const int order = NextSortingOrder();
    auto& root = GameObject::Create(name, nullptr, true);
    root.AddComponent<Canvas>().sortingOrder = order;
    auto& dim = Ui("Dim", &root.transform());
    dim.transform().Stretch();
    Fill(dim, kDim, 0, true);
    auto& edge = Ui("PanelEdge", &root.transform());
    // The edge is 8 larger than the panel on each side and sits 6 lower, so 2 of it shows above
    // the panel and 14 below, as a thick lower rim.
    edge.transform().Place({0.5f, 0.5f}, {panelSize.x + 16, panelSize.y + 16}, {0, -6});
    Fill(edge, kPanelEdge, 56, false);
    auto& panel = Ui("Panel", &root.transform());
    panel.transform().Place({0.5f, 0.5f}, panelSize);
    Fill(panel, kPanel, 48, true);
    return {root, panel};
}

using UiKit::ButtonParts;
using UiKit::MakeButton;

using UiKit::PinkButton;

// A slider over the whole width of its rect: a track, a pink fill from the
// left and a round handle. The rect is taller than the track so it is easy to touch.
Slider& MakeSlider(Transform* parent, const std::string& name, Vector2 size, float top, float startValue) {
    auto& obj = Ui(name, parent);
    FromTop(obj, size, top);
    // The clear fill makes the whole rect take touches; the visible parts below are drawn only and
    // leave touches to it.
    Fill(obj, Color::Clear(), 0, true);
    auto& track = Ui("Track", &obj.transform());
    // For a slider 90 high the insets are 90 / 2 - 16 = 29, which leaves a track 32 high. A height
    // under 32 would turn them negative.
    track.transform().Stretch(0, size.y / 2 - 16, 0, size.y / 2 - 16);
    Fill(track, kTrack, 16, false);
    auto& fill = Ui("Fill", &track.transform());
    fill.transform().Stretch();
    Fill(fill, kPink, 16, false);
    // In a slider 90 high the handle's own height is 76 - 90 = -14, which stretching over the 90
    // brings back to 76.
    auto& handle = Ui("Handle", &obj.transform());
    // The slider stretches the handle over its height; the size keeps it a 76-pixel circle.
    handle.transform().Place({0, 0.5f}, {76, 76 - size.y});
    Fill(handle, kPinkShade, 38, false);
    auto& dot = Ui("Dot", &handle.transform());
    dot.transform().Stretch(12, 12, 12, 12);
    Fill(dot, Color::White(), 26, false);
    auto& slider = obj.AddComponent<Slider>();
    slider.fillRect = fill.AsRef();
    slider.handleRect = handle.AsRef();
    // Set without notifying, so building a popup changes no volume; callers attach their listeners
    // after this returns.
    slider.SetValueWithoutNotify(startValue);
    return slider;
}

// The page's own text in a scrolling view over the panel's middle.
void PageText(Transform* panel, int textId) {
    auto& view = Ui("BodyView", panel);
    // The insets of 240 and 230 clear the rule, which ends 205 + 6 = 211 below the panel's top,
    // and the close button, which reaches 70 + 124 = 194 above its bottom.
    view.transform().Stretch(50, 240, 50, 230);
    Fill(view, UiKit::Cream, 24, true);
    auto& content = Ui("BodyContent", &view.transform());
    // The pivot on the top edge makes the content grow downwards as its height is set. The anchors
    // that follow replace the single point with the view's full top edge, so a width of 0 means
    // the view's width.
    content.transform().Place({0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1});
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    auto& textObj = Ui("Body", &content.transform());
    constexpr float kMargin = 30;
    textObj.transform().Stretch(kMargin, kMargin, kMargin, kMargin);
    Text& body = Label(textObj, Tr(textId), 34, kBrown);
    // The text keeps its size and scrolls instead of shrinking to fit. Style settings belong
    // before the measurement below, which uses them.
    body.bestFit = false;
    body.alignment = TextAlign::Left;
    body.verticalAlignment = TextVAlign::Top;
    body.lineSpacing = 1.15f;
    // The content is as tall as the wrapped text (a rough count without a renderer).
    const float width = kPageSize.x - 100 - 2 * kMargin;
    // The wrap width is 940 - 100 - 2 * 30 = 780: the page less the view's side insets and the
    // text's margins. It has to change together with them, or the measured height no longer
    // matches the text.
    float height = 0;
    // The rough count takes 40 bytes to a row: 2000 bytes give 50 rows of 34 * 1.15 = 39.1, so
    // 1955. Characters of several UTF-8 bytes count several times.
    if (Platform::Services().renderer)
        height = Platform::Renderer().MeasureText(body.text, body.Style(), width).y;
    else
        height = static_cast<float>(body.text.size()) / 40.0f * body.fontSize * body.lineSpacing;
    // Adds both margins and one font size to spare: a text 1955 high gets 1955 + 60 + 34 = 2049.
    content.transform().sizeDelta = {0, height + 2 * kMargin + body.fontSize};
    view.AddComponent<ScrollRect>().content = content.AsRef();
}

// An information page: its title, the page's link (a deployment setting) when
// one is set, else our own text in a scrolling view, and a close button.
GameObject& BuildPage(Popups kind, int titleId, const std::string& linkSetting, int textId) {
    // Building inside Instantiate lets the close button be set before the popup wakes. The base
    // Init wires once, so a button stored after that would get no closing listener.
    return GameObject::Instantiate([&]() -> GameObject& {
        const std::string link = Platform::Config().String(linkSetting);
        Frame f = PopupFrame(PopupName(kind), link.empty() ? kPageSize : Vector2{900, 1100});
        auto& view = f.root.AddComponent<PopupView>();
        auto& title = Ui("Title", &f.panel.transform());
        FromTop(title, {780, 130}, 60);
        Label(title, Tr(titleId), 56, kBrown, true);
        auto& rule = Ui("Rule", &f.panel.transform());
        FromTop(rule, {720, 6}, 205);
        Fill(rule, kPink, 3, false);

        if (link.empty()) {
            PageText(&f.panel.transform(), textId);
        } else {
            auto& linkObj = Ui("Link", &f.panel.transform());
            FromTop(linkObj, {760, 260}, 320);
            // The label is the link object's only graphic, so it has to take touches for the
            // Button on the same object to be pressed.
            Label(linkObj, link, 38, kLink).raycastTarget = true;
            auto& opener = linkObj.AddComponent<OpenUrl>();
            opener.setURL = link;
            Ref<OpenUrl> openRef = MakeRef(&opener);
            linkObj.AddComponent<Button>().onClick.AddListener([openRef] {
                if (OpenUrl* o = openRef.Get()) o->OpenLink();
            });
        }

        ButtonParts close = PinkButton(&f.panel.transform(), "CloseButton", Tr(TranslationIds::Close), {420, 124},
                                       ButtonSoundType::buttonclose);
        FromBottom(close.obj, {420, 124}, 70);
        // As the only button set on a page, this one also gets the back key from the base Init.
        view._btnClose = MakeRef(&close.button);
        return f.root;
    });
}

}  // namespace

GameObject& BuildPopupMessage() {
    return GameObject::Instantiate([]() -> GameObject& {
        Frame f = PopupFrame(PopupName(Popups::PopupMessage), {880, 640});
        auto& popup = f.root.AddComponent<PopupMessage>();

        auto& message = Ui("Message", &f.panel.transform());
        // Centred 90 above the middle, the block spans -100 to 280 of a panel reaching from -320
        // to 320. The button row spans -260 to -132, which leaves a gap of 32.
        message.transform().Place({0.5f, 0.5f}, {780, 380}, {0, 90});
        Text& text = Label(message, "", 46, kBrown);
        text.minFontSize = 26;

        // The second button sits left of OK; while it is hidden OK is centred.
        auto& row = Ui("Buttons", &f.panel.transform());
        FromBottom(row, {800, 128}, 60);
        auto& layout = row.AddComponent<HorizontalLayoutGroup>();
        // Both buttons need 340 + 56 + 340 = 736 of the row's 800.
        layout.spacing = 56;
        layout.childAlignment = TextAnchor::MiddleCenter;
        // Created before OK because the layout group places children in their order, left to
        // right.
        ButtonParts second = MakeButton(&row.transform(), "Button2", Tr(TranslationIds::Cancel), {340, 124}, kMuted,
                                        kMutedShade, ButtonSoundType::buttonclose);
        second.obj.SetActive(false);
        ButtonParts ok = PinkButton(&row.transform(), "OkButton", Tr(TranslationIds::Ok), {340, 124});

        popup._text = MakeRef(&text);
        popup._messageObj = message.AsRef();
        popup._btnOk = MakeRef(&ok.button);
        popup._buttonmes = MakeRef(&ok.label);
        // Being stored as the second close button makes a press on it run the cancel action, not
        // the OK one.
        popup._btnClose2 = MakeRef(&second.button);
        popup._buttonmes2 = MakeRef(&second.label);
        popup._button2 = second.obj.AsRef();
        return f.root;
    });
}

// In these three pages the link setting wins: the text is shown only while the setting is empty.
GameObject& BuildPopupSikin() {
    return BuildPage(Popups::PopupSikin, TranslationIds::PaymentNotice, "links.info",
                     TranslationIds::PaymentNoticeText);
}
GameObject& BuildPopupPolicy() {
    return BuildPage(Popups::PopupPolicy, TranslationIds::PrivacyPolicy, "links.policy", TranslationIds::PrivacyText);
}
GameObject& BuildPopupKiyaku() {
    return BuildPage(Popups::PopupKiyaku, TranslationIds::TermsOfUse, "links.terms", TranslationIds::TermsText);
}

GameObject& BuildPopupOption() {
    return GameObject::Instantiate([]() -> GameObject& {
        // Offsets count from the panel's top. The four buttons, 112 high, follow at steps of 128
        // from 600 to 984, so the last ends at 1096; the close button starts at 1500 - 60 - 124 =
        // 1316.
        Frame f = PopupFrame(PopupName(Popups::PopupOption), {920, 1500});
        auto& popup = f.root.AddComponent<PopupOption>();
        Transform* panel = &f.panel.transform();

        auto& title = Ui("Title", panel);
        FromTop(title, {780, 120}, 50);
        Label(title, Tr(TranslationIds::MenuOptions), 58, kBrown, true);

        // The sliders start where the mixer is, so setting them from the
        // player record passes a saved volume on to the mixer.
        SoundManager* sound = SoundManager::Instance();
        // Without a sound manager the sliders start at full volume, 1.
        const float bgmNow = sound ? sound->Volume().bgm : 1.0f;
        const float seNow = sound ? sound->Volume().se : 1.0f;
        Ref<PopupOption> self = MakeRef(&popup);

        auto& bgmLabel = Ui("BgmLabel", panel);
        FromTop(bgmLabel, {700, 70}, 200);
        Label(bgmLabel, Tr(TranslationIds::Music), 42, kBrown).alignment = TextAlign::Left;
        Slider& bgm = MakeSlider(panel, "BgmSlider", {700, 90}, 275, bgmNow);
        // The listener ignores the value passed and has the popup read _bgmSlider, which is set at
        // the end of this builder; nothing moves the slider before then.
        bgm.onValueChanged.AddListener([self](float) {
            if (PopupOption* p = self.Get()) p->ChangeBGMVolume();
        });

        auto& seLabel = Ui("SeLabel", panel);
        FromTop(seLabel, {700, 70}, 400);
        Label(seLabel, Tr(TranslationIds::SoundEffects), 42, kBrown).alignment = TextAlign::Left;
        Slider& se = MakeSlider(panel, "SeSlider", {700, 90}, 475, seNow);
        se.onValueChanged.AddListener([self](float) {
            if (PopupOption* p = self.Get()) p->ChangeSeVolume();
        });

        ButtonParts kiyaku = PinkButton(panel, "KiyakuButton", Tr(TranslationIds::TermsOfUse), {660, 112});
        FromTop(kiyaku.obj, {660, 112}, 600);
        ButtonParts policy = PinkButton(panel, "PolicyButton", Tr(TranslationIds::PrivacyPolicy), {660, 112});
        FromTop(policy.obj, {660, 112}, 728);
        ButtonParts sikin = PinkButton(panel, "SikinButton", Tr(TranslationIds::PaymentNotice), {660, 112});
        FromTop(sikin.obj, {660, 112}, 856);
        // Support by mail, where a player looks for help.
        ButtonParts contact = MakeButton(panel, "ContactButton", Tr(TranslationIds::ContactUs), {660, 112}, UiKit::Mint,
                                         UiKit::MintShade);
        FromTop(contact.obj, {660, 112}, 984);
        auto& mailer = contact.obj.AddComponent<OpenMailer>();
        Ref<OpenMailer> mailerRef = MakeRef(&mailer);
        contact.button.onClick.AddListener([mailerRef] {
            if (OpenMailer* m = mailerRef.Get()) m->OpenInfo();
        });

        auto& codeLabel = Ui("UserCodeLabel", panel);
        FromTop(codeLabel, {780, 60}, 1130);
        Label(codeLabel, Tr(TranslationIds::UserCode), 36, kBrown, true);
        auto& code = Ui("UserCode", panel);
        FromTop(code, {820, 60}, 1188);
        // Empty until PopupOption::Init writes the user code.
        Text& codeText = Label(code, "", 32, kBrown);
        codeText.minFontSize = 18;

        ButtonParts close =
            PinkButton(panel, "CloseButton", Tr(TranslationIds::Close), {420, 124}, ButtonSoundType::buttonclose);
        FromBottom(close.obj, {420, 124}, 60);

        popup._bgmSlider = MakeRef(&bgm);
        popup._seSlider = MakeRef(&se);
        popup._kiyaku = MakeRef(&kiyaku.button);
        popup._policy = MakeRef(&policy.button);
        popup._sikin = MakeRef(&sikin.button);
        popup._userCode = MakeRef(&codeText);
        // There is no OK button, so the popup closes as cancelled, the case in which
        // PopupOption::OnClosing saves the volumes.
        popup._btnClose = MakeRef(&close.button);
        return f.root;
    });
}

// Passes the builders without calling them. A new kind needs a line here, a name in PopupName and
// a higher PopupCount, without which PopupFromName does not find it.
void Register(IAssetLoader& loader) {
    loader.RegisterObjectFactory(PopupName(Popups::PopupMessage), BuildPopupMessage);
    loader.RegisterObjectFactory(PopupName(Popups::PopupSikin), BuildPopupSikin);
    loader.RegisterObjectFactory(PopupName(Popups::PopupPolicy), BuildPopupPolicy);
    loader.RegisterObjectFactory(PopupName(Popups::PopupKiyaku), BuildPopupKiyaku);
    loader.RegisterObjectFactory(PopupName(Popups::PopupOption), BuildPopupOption);
}

}  // namespace PopupLayouts
