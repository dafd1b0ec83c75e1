/*
 * Shows a panel for received items one at a time and runs the caller's action once it is
 * dismissed. Request puts a show step and an after-action into two parallel queues and starts the
 * oldest step at once if nothing is playing. StopAnimation then either moves straight on to the
 * next step or starts the close animation, which leads through PlayAfterAction to the delayed
 * DelayAnimPlay and DelayEffect. The queues must be filled in pairs and emptied in order, or an
 * after-action would run for the wrong reveal.
 */
#include "collection/ItemEffect.h"

#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "presentation/SheetSpriteBatch.h"
#include "presentation/UiKit.h"

#include <utility>

namespace {

// Shows sprite on img; without one the place stays empty (an image without a
// sprite would draw a plain box).
void ShowPicture(Image* img, const Sprite& sprite) {
    if (!img) return;
    img->sprite = sprite;
    img->SetEnabled(static_cast<bool>(sprite));
}

// Loads the picture at address into img, unless the reveal it was meant for
// has been replaced meanwhile (isCurrent turns false); a picture that cannot
// load empties img.
void LoadPicture(Image* img, const std::string& address, std::function<bool()> isCurrent) {
    if (!img) return;
    if (address.empty()) {
        Log::Error("Path null Error");
        return;
    }
    IAssetLoader* assets = Platform::Services().assets;
    if (!assets) {
        Log::Error("[ItemEffect] Error: no asset loader for " + address);
        return;
    }
    Ref<Image> target = MakeRef(img);
    assets->LoadTextureAsync(
        address,
        [target, isCurrent](std::shared_ptr<ITexture> texture) {
            if (!isCurrent()) return;
            // SetTexture fills the sprite; ShowPicture then gets that same sprite back only to
            // switch the image on, since an earlier failure may have disabled it.
            TavloExtensions::SetTexture(target.Get(), std::move(texture));
            if (Image* image = target.Get()) ShowPicture(image, image->sprite);
        },
        [target, isCurrent](const std::string&) {
            // The place stays empty rather than showing the last reveal's picture.
            if (isCurrent()) ShowPicture(target.Get(), Sprite{});
        });
}

}  // namespace

void ItemEffect::Awake() {
    main = MakeRef(this);
    // main is read at each call, so after the panel is gone the source yields null instead of a
    // stale pointer.
    RevealQueue::SetSource([]() -> RevealQueue* { return main.Get(); });
    m_IsEffectSpin = false;
    m_Anim = MakeRef(GetComponent<Animator>());
    // Invoke finds methods by these names, so they have to match the strings used in
    // PlayAfterAction.
    RegisterMethod("PlayAfterAction", [this] { PlayAfterAction(); });
    RegisterMethod("DelayAnimPlay", [this] { DelayAnimPlay(); });
    RegisterMethod("DelayEffect", [this] { DelayEffect(); });
    RegisterMethod("StopAnimation", [this] { StopAnimation(); });
}

void ItemEffect::OnDestroy() {
    // A newer panel may already be registered in main; its entry must not be cleared by the old
    // one.
    if (main.Get() == this) main.Reset();
}

void ItemEffect::Update() { Spin(); }

// ---- Requests ----

void ItemEffect::PlayAnimation(const std::string& _spritePath, const std::string& _name, const std::string& _title,
                               Action _action, const std::string& _rare) {
    Step step;
    step.byAddress = true;
    step.address = _spritePath;
    step.name = _name;
    step.title = _title;
    step.rare = _rare;
    Request(std::move(step), std::move(_action));
}

void ItemEffect::PlayAnimation(const Sprite& _s, const std::string& _name, const std::string& _title, Action _action,
                               const std::string& _rare) {
    Step step;
    step.sprite = _s;
    step.name = _name;
    step.title = _title;
    step.rare = _rare;
    Request(std::move(step), std::move(_action));
}

void ItemEffect::PlayAnimation(const Sprite& _s, const std::string& _name, const std::string& _title,
                               const std::string& _btnMes, Action _action, const std::string& _rare) {
    (void)_btnMes;
    PlayAnimation(_s, _name, _title, std::move(_action), _rare);
}

// For two requests A and B in a row, A's step runs at once and sets IsPlaying, while B's waits.
// The after-action is queued even when empty, which keeps one entry per request in that queue.
void ItemEffect::Request(Step step, Action action) {
    Ref<ItemEffect> self = MakeRef(this);
    _playList.push_back([self, step = std::move(step)] {
        if (ItemEffect* e = self.Get()) e->Show(step);
    });
    if (!IsPlaying) {
        Action first = std::move(_playList.front());
        _playList.pop_front();
        first();
    }
    _afterEventList.push_back(std::move(action));
}

void ItemEffect::Show(const Step& step) {
    // Each show gets its own number, and a picture is dropped if the number has moved on: one
    // loaded for reveal 4 is ignored once shown_ is 5.
    const uint64_t serial = ++shown_;
    Ref<ItemEffect> self = MakeRef(this);
    auto isCurrent = [self, serial] {
        ItemEffect* e = self.Get();
        return e && e->shown_ == serial;
    };
    if (step.byAddress) {
        LoadPicture(m_ItemImage.Get(), step.address, isCurrent);
    } else {
        ShowPicture(m_ItemImage.Get(), step.sprite);
    }
    if (Text* name = m_ItemName.Get()) name->text = step.name;
    if (Text* title = m_ItemTitle.Get()) title->text = step.title;

    PutDecoration();
    if (Animator* anim = m_Anim.Get()) anim->SetBool("IsPlay", true);
    m_IsEffectSpin = true;
    IsPlaying = true;

    GameObject* tile = _tileObject.Get();
    if (step.rare.empty()) {
        if (tile) tile->SetActive(false);
    } else {
        if (tile) tile->SetActive(true);
        LoadPicture(_tileImage.Get(), RareTilePath(step.rare), isCurrent);
    }
}

// ---- Dismissing ----

void ItemEffect::StopAnimation() {
    // With A on screen and B waiting, the first dismissal shows B and runs A's after-action; the
    // second finds no step left and starts the close, after which B's after-action runs.
    Animator* anim = m_Anim.Get();
    if (_playList.empty()) {
        if (anim) anim->SetBool("IsPlay", false);
        return;
    }
    // The next reveal follows at once: the opening plays again for it.
    if (anim) anim->Play(anim->GetCurrentAnimatorStateInfo(0).name, 0, 0);
    DelayAnimPlay();
    DelayEffect();
}

void ItemEffect::PutDecoration() {
    if (decorated_) return;
    decorated_ = true;
    SheetSpriteBatch batch;
    if (Image* spin = m_SpinImage.Get()) batch.Put(*spin, DecorationSheet, "reveal_spin");
    if (Image* ribbon = m_RibbonImage.Get()) batch.Put(*ribbon, DecorationSheet, "popup_ribbon");
    batch.Load();
}

void ItemEffect::TakeDecorationOff() {
    if (!decorated_) return;
    decorated_ = false;
    // A sheet still on its way is handed to these images when it arrives and
    // stays until the next reveal closes; that is rare and harmless.
    if (Image* spin = m_SpinImage.Get()) {
        spin->sprite = Sprite{};
        spin->color = Color::Clear();
    }
    if (Image* ribbon = m_RibbonImage.Get()) {
        ribbon->sprite = Sprite{};
        ribbon->color = UiKit::Pink;
        ribbon->cornerRadius = 40;
    }
}

void ItemEffect::PlayAfterAction() {
    // IsPlaying stays true during the close animation, so a request made in that time was queued;
    // the test below starts it after the delay.
    IsPlaying = false;
    // The last reveal has closed: its sheet can go with the next release.
    if (_playList.empty()) TakeDecorationOff();
    if (!_playList.empty()) Invoke("DelayAnimPlay", AfterCloseDelay);
    if (!_afterEventList.empty()) Invoke("DelayEffect", AfterCloseDelay);
}

void ItemEffect::DelayAnimPlay() {
    if (_playList.empty()) return;
    Action step = std::move(_playList.front());
    _playList.pop_front();
    step();
}

void ItemEffect::DelayEffect() {
    if (_afterEventList.empty()) return;
    // Moved out and popped before it runs, as an after-action may itself request a reveal and so
    // change the queues.
    Action after = std::move(_afterEventList.front());
    _afterEventList.pop_front();
    if (after) after();
}

void ItemEffect::Spin() {
    if (!m_IsEffectSpin) return;
    // A fixed step per frame, not per second: a full turn takes 3600 frames, a minute at 60 frames
    // per second.
    if (GameObject* spin = m_SpinObject.Get()) spin->transform().localEulerAngles.z += SpinDegreesPerFrame;
}

// "N" and unknown codes share the last line. Show never passes an empty code, since it hides the
// tile instead.
std::string ItemEffect::RareTilePath(const std::string& _rare) {
    Log::Info("Rare:" + _rare);
    if (_rare == "R") return "R_Back";
    if (_rare == "SR") return "SR_Back";
    if (_rare == "PN") return "PN_Back";
    if (_rare == "PR") return "PR_Back";
    if (_rare == "PSR") return "PSR_Back";
    return "N_Back";
}
