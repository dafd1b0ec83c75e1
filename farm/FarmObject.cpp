/*
 * Runs one plot: each frame it derives the growth stage from the controller's planting time and
 * growth seconds, then checks the pointer for a tap. A tap only passes the plot number to the
 * controller, which answers through calls such as SetFarmType, SetIsActive, StartGrow and
 * StartCut. IsActive gates growth and the fade, while the picture's alpha tells an empty plot from
 * one chosen but not planted. The seed effect and the fade run as routines across frames.
 */
#include "farm/FarmObject.h"

#include "core/TavloExtensions.h"
#include "farm/CutivationManager.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Physics2D.h"

void FarmObject::Awake() {
    RegisterMethod("SelectFarmObject", [this] { SelectFarmObject(); });
}

void FarmObject::Start() {
    // A plot without a parent keeps _anim unset; StartGrow and StartCut then skip the trigger and
    // still run their routines.
    if (Transform* parent = transform().parent()) _anim = MakeRef(parent->gameObject().GetComponent<Animator>());
}

void FarmObject::Update() {
    Grow();
    CheckTap();
}

void FarmObject::SetIsActive(bool _b) {
    IsActive = _b;
    if (!_b) {
        // The stage must drop to 0 before the glow test at the end. Activating leaves the stage
        // alone, so a plot already at stage 2 glows at once.
        growSpriteTarget = 0;
        if (SpriteRenderer* image = _targetImage.Get()) image->sprite = _defaultSprite;
        SetAlpha(0);
    } else {
        SetAlpha(1);
    }
    if (GameObject* glow = _readyGlow.Get()) glow->SetActive(_b && growSpriteTarget >= 2);
}

void FarmObject::SetFarmType(int _number) { targetTemplate = _number; }

// Changes only picture and stage: IsActive and targetTemplate stay, so a plot can show a crop
// before it holds one. An unknown type gives an empty sprite.
void FarmObject::SetFarmDefault(int _type) {
    if (SpriteRenderer* image = _targetImage.Get()) {
        const FarmTypePack* pack = TavloExtensions::GetIfEnable(_farmTemplate, _type);
        const Sprite* stage0 = pack ? TavloExtensions::GetIfEnable(pack->_growSprite, 0) : nullptr;
        image->sprite = stage0 ? *stage0 : Sprite{};
        image->color = Color::White();
    }
    growSpriteTarget = 0;
}

void FarmObject::StartGrow() {
    if (Animator* anim = _anim.Get()) anim->SetTrigger("IsGrow");
    // Planting again restarts the seed effect's time instead of running two routines.
    if (seedRoutine_) StopCoroutine(seedRoutine_);
    seedRoutine_ = StartCoroutine(SeedRoutine());
}

void FarmObject::StartCut() {
    if (Animator* anim = _anim.Get()) anim->SetTrigger("IsCut");
    if (GameObject* glow = _readyGlow.Get()) glow->SetActive(false);
    // A second cut of the same crop starts the fade over rather than running two.
    if (fadeRoutine_) StopCoroutine(fadeRoutine_);
    fadeRoutine_ = StartCoroutine(FadeRoutine());
}

void FarmObject::SelectFarmObject() {
    if (CutivationManager* manager = CutivationManager::main.Get()) manager->SetFarmObject(FarmNumber);
}

void FarmObject::Grow() {
    const CutivationManager* manager = CutivationManager::main.Get();
    if (IsActive && manager && manager->IsFarming) UpdateGrowTexture();
}

// Moves the stage forward, never back. With 61 growth seconds the half is 30 by integer division,
// so stage 1 starts just after 30 seconds and stage 2 just after 61. Both tests run in one call,
// so a crop whose time has already passed goes from 0 to 2 at once.
void FarmObject::UpdateGrowTexture() {
    const CutivationManager* manager = CutivationManager::main.Get();
    if (!manager) return;
    const DateTime start = manager->_startFarmTime;
    const int seconds = manager->_questTime;
    const DateTime now = Platform::Clock().Now();
    if (growSpriteTarget <= 0 && now > start.AddSeconds(seconds / 2)) {
        growSpriteTarget = 1;
    } else if (growSpriteTarget > 1) {
        // A ripe crop no longer looks at the clock.
        ShowStage(growSpriteTarget);
        return;
    }
    if (now > start.AddSeconds(seconds)) growSpriteTarget = 2;
    ShowStage(growSpriteTarget);
}

// Sets the sprite but not the colour, so a fade running over the same frames is not undone. A
// missing crop type or stage shows an empty sprite.
void FarmObject::ShowStage(int stage) {
    SpriteRenderer* image = _targetImage.Get();
    if (!image) return;
    const FarmTypePack* pack = TavloExtensions::GetIfEnable(_farmTemplate, targetTemplate);
    const Sprite* sprite = pack ? TavloExtensions::GetIfEnable(pack->_growSprite, stage) : nullptr;
    image->sprite = sprite ? *sprite : Sprite{};
    if (GameObject* glow = _readyGlow.Get()) glow->SetActive(IsActive && stage >= 2);
}

void FarmObject::RefreshPicture() {
    if (IsActive) {
        ShowStage(growSpriteTarget);
    } else if (SpriteRenderer* image = _targetImage.Get()) {
        // Alpha 0 on an inactive plot means empty, as SetIsActive(false) leaves it; a visible one
        // was given its picture by SetFarmDefault.
        if (image->color.a <= 0)
            image->sprite = _defaultSprite;
        else
            SetFarmDefault(0);  // chosen for planting, not yet planted
    }
}

void FarmObject::SetAlpha(float a) {
    if (SpriteRenderer* image = _targetImage.Get()) image->color = Color(1, 1, 1, a);
}

Routine FarmObject::SeedRoutine() {
    if (ParticleSystem* seed = _seedParticle.Get()) seed->Play();
    double timer = 0;
    while (timer < SeedSeconds) {
        timer += Platform::Clock().DeltaTime();
        co_await NextFrame();
    }
    if (ParticleSystem* seed = _seedParticle.Get()) seed->Stop();
    // Clearing the handle marks the effect as finished, so the next StartGrow has nothing to stop.
    seedRoutine_ = {};
}

Routine FarmObject::FadeRoutine() {
    const Color from = Color::White();
    const Color to(1, 1, 1, 0);
    double timer = 0;
    while (timer < CutSeconds) {
        // Deactivated meanwhile (the reward clears every plot): it stays invisible.
        if (!IsActive) break;
        timer += Platform::Clock().DeltaTime();
        // The clamp keeps a long last frame from overshooting: 1.2 seconds counts as 1. Both
        // colours are white, so only alpha changes; after 0.25 seconds it is 0.75.
        const float t = Mathf::Clamp01(static_cast<float>(timer / CutSeconds));
        if (SpriteRenderer* image = _targetImage.Get())
            image->color = Color(Mathf::Lerp(from.r, to.r, t), Mathf::Lerp(from.g, to.g, t),
                                 Mathf::Lerp(from.b, to.b, t), Mathf::Lerp(from.a, to.a, t));
        co_await NextFrame();
    }
    if (IsActive) SetAlpha(1);
    fadeRoutine_ = {};
    // Leaves the plot empty, at stage 0 and transparent. After an early break it is already
    // inactive, and repeating this changes nothing.
    SetIsActive(false);
}

// Converts the pointer position to world space and asks which object lies there. The tap counts
// only if that is this plot's hit area object; without a hit area the plot cannot be tapped.
bool FarmObject::HitsMe(Vector2 canvasPoint) const {
    const BoxCollider2D* area = _hitArea.Get();
    if (!area) return false;
    const Vector3 world = Camera::Main().ScreenToWorldPoint({canvasPoint.x, canvasPoint.y, 0});
    return Physics2D::OverlapPoint({world.x, world.y}) == &area->gameObject();
}

void FarmObject::CheckTap() {
    if (!Platform::Services().input) return;
    const IInput& input = Platform::Input();
    // Where the press began is remembered until release, so sliding from one plot to another
    // selects neither. Press and release are tested separately, so both may fall in the same
    // frame.
    if (input.PointerDown()) pressed_ = !EventSystem::IsPointerOverUI() && HitsMe(input.PointerPosition());
    if (input.PointerUp()) {
        const bool tapped = pressed_ && HitsMe(input.PointerPosition());
        pressed_ = false;
        if (tapped) SelectFarmObject();
    }
}
