#pragma once
// One plot of the farm. It shows the crop planted on it in one of three growth
// stages, chosen every frame from the share of the active request's growth
// time that has passed; it plays the seed effect when planted by a flick,
// fades out when cut, and reports a tap to the farm controller, which decides
// what the tap means. The plot only shows and animates.
//
// A tap is a press and a release of the primary pointer on the plot's hit
// area (a world collider, set by the layout) that did not begin over the UI.
#include "farm/FarmTypePack.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Sprite.h"
#include "platform/ui/Animator.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SpriteRenderer.h"

#include <vector>

class FarmObject : public Component {
public:
    // Seconds the seed effect plays after a flick planted the plot.
    static constexpr double SeedSeconds = 0.3;
    // Seconds a cut crop takes to fade out.
    static constexpr double CutSeconds = 1.0;

    // Set by the layout.
    int FarmNumber = 0;                // equals the plot's index in the controller's plots
    Ref<SpriteRenderer> _targetImage;  // the crop picture
    Sprite _defaultSprite;             // the empty plot (shown fully transparent)
    std::vector<FarmTypePack>
        _farmTemplate;  // per crop type (FarmEntity.Type: 0 wheat, 1 tomato, 2 corn, 3 strawberry, 4 pumpkin)
    Ref<ParticleSystem> _seedParticle;
    Ref<BoxCollider2D> _hitArea;  // where a tap chooses this plot
    Ref<GameObject> _readyGlow;   // shown under a ripe crop; may be unset

    int targetTemplate = 0;    // crop type of the current crop
    int growSpriteTarget = 0;  // stage shown, 0..2
    bool IsActive = false;     // the plot holds a crop of the active request
    Ref<Animator> _anim;       // the parent's animator ("IsGrow", "IsCut"), found on the first frame

    void Awake() override;
    void Start() override;
    // Grow(), then the tap check.
    void Update() override;

    // false: stage 0, the empty picture, fully transparent. true: opaque (the picture stays).
    void SetIsActive(bool _b);
    void SetFarmType(int _number);
    // Shows stage 0 of crop type _type, opaque.
    void SetFarmDefault(int _type);
    // "IsGrow" and the seed effect for SeedSeconds.
    void StartGrow();
    // "IsCut" and the fade over CutSeconds; the plot ends inactive.
    void StartCut();
    // The plot was tapped: the controller decides.
    void SelectFarmObject();

    // Every frame: the stage follows the clock while the plot is active and a crop grows.
    void Grow();
    void UpdateGrowTexture();

    // Shows the picture of the plot's current state again (once its pictures have arrived).
    void RefreshPicture();

    bool IsCutting() const { return static_cast<bool>(fadeRoutine_); }

private:
    Routine SeedRoutine();
    Routine FadeRoutine();
    void ShowStage(int stage);
    void SetAlpha(float a);
    bool HitsMe(Vector2 canvasPoint) const;
    void CheckTap();

    RoutineHandle seedRoutine_;
    RoutineHandle fadeRoutine_;
    bool pressed_ = false;
};
