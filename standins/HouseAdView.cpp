/*
 * Builds the house ad's screen in code and runs its countdown until a close is requested. Open
 * assembles the object tree, keeps references to the parts that change and draws the first state;
 * the caller then sets the callbacks and scheduled closes on the returned view. Update adds each
 * frame's time to the elapsed total, and Show redraws from that total. The button and both
 * schedules end in RequestClose, which only reports; the screen stays up until Close is called.
 */
#include "standins/HouseAdView.h"

#include "platform/AssetLoader.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace standins {

namespace {

constexpr Color kBackdrop = Color::Hex(0xFFE9F0);
constexpr Color kBrown = Color::Hex(0x6B4A3A);
constexpr Color kYellow = Color::Hex(0xFFE07A);
constexpr Color kPink = Color::Hex(0xF59AB5);
constexpr Color kPinkShade = Color::Hex(0xD97C99);
constexpr Color kTrack{1, 1, 1, 0.75f};
constexpr Color kCream = Color::Hex(0xFFF6E9);

GameObject& Ui(const std::string& name, Transform* parent) { return GameObject::Create(name, parent, true); }

// Touches are off by default so that decoration does not take them; only the backdrop and the
// close button turn them on.
Image& Panel(GameObject& obj, Color color, float radius, bool raycast = false) {
    auto& img = obj.AddComponent<Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = raycast;
    return img;
}

Text& Label(GameObject& obj, const std::string& text, float size, Color color) {
    auto& t = obj.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    t.alignment = TextAlign::Center;
    t.verticalAlignment = TextVAlign::Middle;
    t.wrap = false;
    return t;
}

// Pictures of the game itself, when the asset loader can serve them.
void LoadPicture(Image& img, const std::string& address) {
    IAssetLoader* assets = Platform::Services().assets;
    if (!assets) return;
    // The load may finish after the ad has been closed, so the callback holds a checked reference
    // instead of a raw pointer.
    Ref<Image> target = MakeRef(&img);
    assets->LoadTextureAsync(address, [target](std::shared_ptr<ITexture> texture) {
        Image* i = target.Get();
        if (!i || !texture) return;
        i->sprite = Sprite::WholeTexture(texture, {0.5f, 0.5f});
        // The picture and the logo start out clear so that no blank box shows while loading; white
        // then shows the texture in its own colours. After a failed load the image stays clear.
        i->color = Color::White();
    });
}

void LoadIcon(Image& img, const std::string& sheet, const std::string& name) {
    IAssetLoader* assets = Platform::Services().assets;
    if (!assets) return;
    Ref<Image> target = MakeRef(&img);
    assets->LoadSpritesAsync(sheet, [target, name](const std::vector<Sprite>& sprites) {
        Image* i = target.Get();
        if (!i) return;
        // The sheet is searched for the first sprite of this name. If there is none, the image
        // keeps its plain coloured disc, so the button or mark is still visible.
        for (const Sprite& s : sprites) {
            if (s.name != name) continue;
            i->sprite = s;
            i->color = Color::White();
            return;
        }
    });
}

// The logo in the player's language: the settings' "language", else the locale.
std::string LogoAddress() {
    // A configured language wins over LANG. With no setting, "ja_JP.UTF-8" picks the Japanese
    // logo, while "de_DE" or an unset variable picks the English one; a configured language other
    // than "ja" also gets the English one.
    std::string lang = Platform::Config().String("language");
    if (lang.empty()) {
        const char* env = std::getenv("LANG");
        lang = env && std::string(env).rfind("ja", 0) == 0 ? "ja" : "en";
    }
    return lang == "ja" ? "title_logo_ja" : "title_logo_en";
}

}  // namespace

HouseAdView& HouseAdView::Open(double seconds) {
    HouseAdView* view = nullptr;
    // The builder sets `view` through its reference capture, so the lines after this call depend
    // on it having run before Instantiate returns.
    GameObject::Instantiate([&]() -> GameObject& {
        auto& root = GameObject::Create("HouseAd", nullptr, true);
        root.AddComponent<Canvas>().sortingOrder = SortingOrder;
        view = &root.AddComponent<HouseAdView>();
        // A negative length becomes 0, and such a countdown ends on the first Update unless a
        // scheduled close comes first.
        view->duration_ = seconds > 0 ? seconds : 0;

        auto& backdrop = Ui("Backdrop", &root.transform());
        backdrop.transform().Stretch();
        Panel(backdrop, kBackdrop, 0, true);  // takes every touch meant for the game beneath
        auto& picture = Ui("Picture", &root.transform());
        picture.transform().Stretch();
        Image& pictureImage = Panel(picture, Color::Clear(), 0);
        pictureImage.preserveAspect = true;
        LoadPicture(pictureImage, "bg_title");

        auto& logo = Ui("Logo", &root.transform());
        logo.transform().Place({0.5f, 1}, {900, 423}, {0, -330}, {0.5f, 1});
        Image& logoImage = Panel(logo, Color::Clear(), 0);
        logoImage.preserveAspect = true;
        LoadPicture(logoImage, LogoAddress());

        auto& badge = Ui("AdBadge", &root.transform());
        badge.transform().Place({0, 1}, {132, 76}, {40, -48}, {0, 1});
        Panel(badge, kYellow, 22);
        auto& badgeText = Ui("Label", &badge.transform());
        badgeText.transform().Stretch();
        Label(badgeText, "AD", 44, kBrown);

        // The countdown: a number in a cream circle, then a check mark once it has run out.
        auto& count = Ui("Countdown", &root.transform());
        count.transform().Place({1, 1}, {124, 124}, {-190, -24}, {1, 1});
        Panel(count, kCream, 62);
        auto& countText = Ui("Seconds", &count.transform());
        countText.transform().Stretch();
        view->countdownLabel = MakeRef(&Label(countText, "", 60, kBrown));
        view->countdownBadge = count.AsRef();
        auto& done = Ui("Done", &root.transform());
        // The check mark lies exactly where the countdown circle is; Show keeps just one of the
        // two active, so move them together.
        done.transform().Place({1, 1}, {124, 124}, {-190, -24}, {1, 1});
        Image& doneImage = Panel(done, Color::Hex(0x9EDBC2), 62);
        LoadIcon(doneImage, "icons", "icon_check");
        done.SetActive(false);
        view->doneMark = done.AsRef();

        auto& close = Ui(CloseButtonName, &root.transform());
        // The button covers 40 to 164 units from the right edge and the countdown begins at 190,
        // which leaves a gap of 26. A radius of 62 on a side of 124 makes a full circle.
        close.transform().Place({1, 1}, {124, 124}, {-40, -24}, {1, 1});
        Image& closeImage = Panel(close, kPink, 62, true);
        LoadIcon(closeImage, "icons", "icon_close");
        auto& closeButton = close.AddComponent<Button>();
        Ref<HouseAdView> self = MakeRef(view);
        closeButton.onClick.AddListener([self] {
            if (HouseAdView* v = self.Get()) v->RequestClose();
        });

        auto& track = Ui("Progress", &root.transform());
        track.transform().Place({0.5f, 0}, {900, 36}, {0, 120}, {0.5f, 0});
        Panel(track, kTrack, 18);
        auto& fill = Ui("Fill", &track.transform());
        // An inset of 6 on each side leaves a bar 24 high in the 36 high track, so its radius of
        // 12 gives round ends.
        fill.transform().Stretch(6, 6, 6, 6);
        Image& fillImage = Panel(fill, kPinkShade, 12);
        fillImage.fillMethod = FillMethod::Horizontal;
        fillImage.fillAmount = 0;
        view->progressFill = MakeRef(&fillImage);
        return root;
    });
    GameObject::DontDestroyOnLoad(&view->gameObject());
    // The label was created empty, so this first draw puts the full number up before any Update
    // has run.
    view->Show();
    return *view;
}

void HouseAdView::Show() {
    const double left = Left();
    // Rounding up makes the number reach 0 only when no time is left: 4.9 seconds shows 5 and 0.8
    // shows 1.
    if (Text* t = countdownLabel.Get()) t->text = std::to_string(static_cast<int>(std::ceil(left)));
    // A countdown of no length shows a full bar, which also avoids dividing by zero.
    if (Image* f = progressFill.Get()) f->fillAmount = duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1;
    if (GameObject* b = countdownBadge.Get()) b->SetActive(!ended_);
    if (GameObject* d = doneMark.Get()) d->SetActive(ended_);
}

void HouseAdView::Update() {
    if (closing_) return;
    // Without a clock no time passes, so neither the countdown nor a scheduled close can happen.
    elapsed_ += Platform::Services().clock ? Platform::Clock().DeltaTime() : 0;
    // Tested before the end of the countdown, so an early close wins even in a long frame. With a
    // close at 1 and a duration of 5, a jump from 0.9 to 6 closes the ad without reporting the
    // countdown as ended.
    if (closeAtElapsed >= 0 && elapsed_ >= closeAtElapsed) {
        RequestClose();
        return;
    }
    if (!ended_ && elapsed_ >= duration_) {
        // Set before the callback runs, so that the end is reported once.
        ended_ = true;
        endedAt_ = elapsed_;
        if (onCountdownEnded) onCountdownEnded();
    }
    Show();
    // The wait counts from the frame that noticed the end, so a closeAfterEnd of 0 closes in that
    // same frame. If the callback above has already closed the view, RequestClose does nothing.
    if (ended_ && closeAfterEnd >= 0 && elapsed_ - endedAt_ >= closeAfterEnd) RequestClose();
}

void HouseAdView::RequestClose() {
    if (closing_) return;
    // Set before the callback, so a second tap, or a callback that leads back here, cannot report
    // the close twice. It also stops Update.
    closing_ = true;
    if (onCloseRequested) onCloseRequested();
}

void HouseAdView::Close() {
    // Marking the view as closing keeps a late tap or Update from sending a close request to an
    // owner that has already taken it down.
    closing_ = true;
    GameObject::Destroy(&gameObject());
}

}  // namespace standins
