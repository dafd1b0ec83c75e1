#pragma once
// The player's character, drawn wearing the current outfit. The body pieces
// come from the body rows of the worn body type; seventeen costume slots
// receive the pieces of the worn items, each on the slot named by the piece's
// PartsName. Sprites are asked of the image loader and arrive in a later frame.
//
// The character also lives a little: it blinks every 3 or 4 seconds, switches
// its body animation by trigger (CharaAnim), can be scrubbed through its
// turning animation frame by frame with the hair following, and sparkles where
// a newly put-on item sits.
//
// The object tree is built by CharaLayout (BuildMyChara); a screen that shows
// the character holds one. The latest one created is MyCharaManager::main.
// On its first frame it draws the body and the outfit; after every frame it
// runs the blink timer, then the hair follow.
#include "costume/CharaAnim.h"
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "core/CostumeType.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SpriteRenderer.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class MyCharaManager : public Component {
public:
    // The latest character created (empty once it is gone).
    static inline Ref<MyCharaManager> main;

    // The frame rate the body clips are authored at; the scrub divides frame
    // numbers by it (also when no clip is playing).
    static constexpr float ClipFrameRate = 60;
    // Blink waits are whole seconds in [MinBlinkWait, MaxBlinkWait).
    static constexpr int MinBlinkWait = 3;
    static constexpr int MaxBlinkWait = 5;
    // Share of the way the hair turns toward its target each frame.
    static constexpr float HairFollow = 0.03f;

    // Costume slots (set by the layout).
    Ref<SpriteRenderer> _tops;           // main piece of tops, one-piece and special; fallback slot
    Ref<SpriteRenderer> _topBack;        // back piece of a special costume
    Ref<SpriteRenderer> _tops_R1;        // right piece 1 of tops, one-piece, special
    Ref<SpriteRenderer> _tops_R2;        // right piece 2
    Ref<SpriteRenderer> _tops_L1;        // left piece 1
    Ref<SpriteRenderer> _tops_L2;        // left piece 2
    Ref<SpriteRenderer> _bottoms;        // main piece of bottoms
    Ref<SpriteRenderer> _bottoms_R1;     // right piece of bottoms
    Ref<SpriteRenderer> _bottoms_R1_sp;  // right bottoms piece of a special costume
    Ref<SpriteRenderer> _bottoms_L1;     // left piece of bottoms
    Ref<SpriteRenderer> _bottoms_L1_sp;  // left bottoms piece of a special costume
    Ref<SpriteRenderer> _shoesL;         // left sock/shoe
    Ref<SpriteRenderer> _shoesR;         // right sock/shoe
    Ref<SpriteRenderer> _accesoryT;      // accessory piece "Top"
    Ref<SpriteRenderer> _accesoryB;      // accessory piece "Body"
    Ref<SpriteRenderer> _braceletLeft;   // left bracelet
    Ref<SpriteRenderer> _braceletRight;  // right bracelet

    Ref<Animator> _anim;        // body animation; the animator of this object, taken on creation
    Ref<Animator> _mepatiAnim;  // blink animation (set by the layout)
    float _mepatiTime = 3;      // wait before the next blink, seconds (0: the first blink comes at once)
    float _mepatiTimer = 0;     // seconds since the last blink

    Ref<GameObject> _hair;  // the hair pivot (both hair pieces turn with it)
    Ref<GameObject> _tell;  // the tail pivot
    float targetRotHairZ = 0;
    float targetRotTellZ = 0;
    bool IsHairMoved = false;

    // Body pieces by body-row PartsName ("Body", "Head", "EarLeft", "EarRight",
    // "Tail", "HairFront", "HairBack", "EyeOpen", "EyeHalf", "EyeClose"), set by the layout.
    std::map<std::string, Ref<SpriteRenderer>> bodyParts;
    // The sparkle of a newly put-on item (set by the layout).
    Ref<ParticleSystem> _sparkle;

    // The dress-up screen's share of putting an item on: showing the item's
    // name, and playing a sparkle at a world position. Without a sparkle hook
    // the character's own sparkle plays there.
    std::function<void(const std::string&)> onCostumeName;
    std::function<void(Vector3)> onPlayEffect;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Reloads the worn outfit of the current body type and redraws it whole.
    void LoadCostume();
    // Draws the body pieces of the current body type (an unknown body type
    // draws kitune).
    void LoadBody();
    // Puts an item on by the wardrobe's slot rules (and stores the outfit),
    // redraws, hands the item's name to the screen and sparkles on its slots.
    void SetCostume(const CostumeParts& _parts);
    // Empties every costume slot except the two shoe slots (which keep their
    // sprites until a socks item's pieces replace them). Sprites still on
    // their way to the emptied slots are called off, so a piece of an outfit
    // that is no longer worn never turns up late.
    void ResetCostume();
    // Places every piece of the items on its slot at its position and asks
    // the image loader for its sprite.
    void SetSpriteRenderCostume(const std::vector<CostumeParts>& _pars);
    // The slot a piece of an item of outfit slot _type goes to. Part names
    // compare exactly; a name the outfit slot does not know goes to _tops (a
    // one-piece or a special costume first empties the bottoms slots).
    SpriteRenderer* GetSpriteRenderer(CostumeType _type, const std::string& _partsName);
    // The master list of an item, by the wardrobe's UUID marker rule.
    static CostumeDataType TransUUIDToDataType(const std::string& _uuid);

    // Fires the body trigger named like animEnum.
    void ChangeAnimation(CharaAnim animEnum);
    // Poses the playing body state at frame _targetFlame (of ClipFrameRate
    // frames per second) and sets the hair target: -5 degrees at frame 0, 0 at
    // 30, 5 at 60 and above.
    void SetFlameAnimation(int _targetFlame);
    // Hair follow on or off; off also straightens hair and tail at once.
    void SwitchHairSwitch(bool _b);

    // After every frame: counts toward the next blink and fires it ("IsPlay1"
    // or "IsPlay2" at random) with a new wait of 3 or 4 seconds.
    void MepatiTimer();
    // After every frame, while the hair follows: turns the hair part of the
    // way toward its target and gives the tail the hair's turn.
    void SmoothHair();

    // The sparkle points of the slots an item of outfit slot type sits on, in
    // world units, in the order they sparkle.
    std::vector<Vector3> SparklePoints(CostumeType type) const;
    // Plays the character's own sparkle at a world position.
    void PlaySparkle(Vector3 worldPosition);

    // Every costume slot with its name, in the order of the fields.
    std::vector<std::pair<std::string, SpriteRenderer*>> CostumeSlots() const;

private:
    // Draws once the master data is there (asks for it when it is not).
    void WhenMasterDataReady(std::function<void()> draw);
    void RequestSprite(SpriteRenderer* slot, const std::string& sheet, const std::string& sprite);
    Vector3 SparklePoint(const Ref<SpriteRenderer>& slot) const;
};
