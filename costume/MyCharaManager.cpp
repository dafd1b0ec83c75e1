/*
 * Draws the character by turning the stored body type and outfit into sprite requests on fixed
 * slots, and animates it each frame. An outfit change goes through the stored setting: SetCostume
 * writes it, LoadCostume reads it back, empties the slots, then looks up each item's pieces and
 * sends them to their slots. The costume path places slots at once while their sprites come later
 * through the image loader, whose waiting list ResetCostume also prunes. Blink and hair run
 * separately in LateUpdate, the hair moving toward a target that SetFlameAnimation sets.
 */
#include "costume/MyCharaManager.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "costume/CostumeCore.h"
#include "core/CostumeRules.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "presentation/ImageLoader.h"

#include <algorithm>
#include <cmath>

namespace {

// Where on the body each costume slot's piece sits, in the slot's own units
// (the character frame: origin between the feet, 1 unit = 100 frame pixels).
// The pieces themselves pivot on the feet, so the sparkle needs these.
Vector3 SparkleAnchor(const std::string& slotName) {
    struct Anchor {
        const char* slot;
        Vector3 at;
    };
    static const Anchor anchors[] = {
        {"_tops", {0, 4.3f}},
        {"_topBack", {0, 4.6f}},
        {"_tops_R1", {0.9f, 4.0f}},
        {"_tops_R2", {1.0f, 3.2f}},
        {"_tops_L1", {-0.9f, 4.0f}},
        {"_tops_L2", {-1.0f, 3.2f}},
        {"_bottoms", {0, 2.9f}},
        {"_bottoms_R1", {0.4f, 2.0f}},
        {"_bottoms_R1_sp", {0.35f, 1.6f}},
        {"_bottoms_L1", {-0.4f, 2.0f}},
        {"_bottoms_L1_sp", {-0.35f, 1.6f}},
        {"_shoesL", {-0.35f, 0.3f}},
        {"_shoesR", {0.35f, 0.3f}},
        {"_accesoryT", {0, 8.0f}},
        {"_accesoryB", {0, 3.6f}},
        {"_braceletLeft", {-1.0f, 2.9f}},
        {"_braceletRight", {1.0f, 2.9f}},
    };
    for (const Anchor& a : anchors)
        if (slotName == a.slot) return a.at;
    // A name missing from the table still gets a point, 400 frame pixels above the feet.
    return {0, 4.0f};
}

// Turn of `from` degrees about z moved the share t of the way to `to`, as a
// normalised interpolation of the two rotations (the shorter way round).
float NlerpZ(float from, float to, float t) {
    // A turn about z needs only the w and z parts of a quaternion, the cosine and sine of half the
    // angle. Dividing by 360 instead of 180 does the halving: 10 degrees becomes 5 degrees in
    // radians.
    const float a = from * Mathf::PI / 360, b = to * Mathf::PI / 360;  // half angles
    float bw = std::cos(b), bz = std::sin(b);
    const float aw = std::cos(a), az = std::sin(a);
    // A quaternion and its negative are the same rotation, and a negative dot product means the
    // pair lies the long way round. From 350 to 5 degrees the half angles are 175 and 2.5, their
    // dot product is negative, and the flip makes the turn 15 degrees forward instead of 345 back.
    if (aw * bw + az * bz < 0) {
        bw = -bw;
        bz = -bz;
    }
    const float w = aw + (bw - aw) * t, z = az + (bz - az) * t;
    // No division by the length is needed, since atan2 depends only on the ratio of z to w. The
    // answer can differ from the expected angle by a full turn, such as -355 for 5, which is the
    // same pose.
    return 2 * std::atan2(z, w) * 180 / Mathf::PI;
}

void Empty(const Ref<SpriteRenderer>& slot) {
    // Only the sprite goes; the slot's object and position stay for the next piece.
    if (SpriteRenderer* s = slot.Get()) s->sprite = Sprite{};
}

}  // namespace

void MyCharaManager::Awake() {
    main = MakeRef(this);
    _anim = MakeRef(GetComponent<Animator>());
}

void MyCharaManager::Start() {
    WhenMasterDataReady([this] {
        LoadBody();
        LoadCostume();
    });
}

void MyCharaManager::LateUpdate() {
    MepatiTimer();
    SmoothHair();
}

void MyCharaManager::WhenMasterDataReady(std::function<void()> draw) {
    if (SVC::MasterData().IsInitedMasterData()) {
        draw();
        return;
    }
    // A character on a screen reached before the tables have arrived draws
    // itself as soon as they do.
    Ref<MyCharaManager> self = MakeRef(this);
    // The draw function holds a plain pointer to this character, so the reference must be tested
    // first: the screen may have closed before the tables arrive.
    SVC::MasterData().LoadMasterDataAsyncIfNeeded([self, draw] {
        if (self.Get()) draw();
    });
}

void MyCharaManager::RequestSprite(SpriteRenderer* slot, const std::string& sheet, const std::string& sprite) {
    ImageLoader* loader = ImageLoader::Instance();
    // Without a loader the slot keeps whatever it showed before.
    if (!loader) {
        Log::Error("[MyCharaManager] Error: no image loader; \"" + sprite + "\" is not drawn");
        return;
    }
    loader->LoadSpriteAsync(slot, sheet, sprite);
}

void MyCharaManager::LoadBody() {
    std::vector<Charabodyentitiy> rows;
    // With a CostumeCore present, the body rows come from it and the stored body name is not read
    // here. Only the other branch parses the name and falls back to kitune.
    if (CostumeCore* core = CostumeCore::Instance()) {
        rows = core->GetCharaBodyParts();
    } else {
        const std::string& name = SVC::PlayerData().CostumeSetting.GetSetBodyType();
        const auto body = BodyTypeFromName(name);
        if (!body) Log::Error("[LoadBody] Error: \"" + name + "\" is not a body type; showing kitune");
        rows = SVC::MasterData().GetCharaBodyParts(body.value_or(BodyType::kitune));
    }
    for (const Charabodyentitiy& row : rows) {
        auto it = bodyParts.find(row.PartsName);
        // A row whose part name has no slot in the layout is skipped, and the remaining rows are
        // still drawn.
        if (it == bodyParts.end() || !it->second) continue;
        RequestSprite(it->second.Get(), row.SpriteBase, row.SpriteName);
    }
}

void MyCharaManager::LoadCostume() {
    auto& setting = SVC::PlayerData().CostumeSetting;
    setting.GetCostumeData();
    ResetCostume();
    // With no stored outfit an empty pack stands in, so the loop below runs with empty UUIDs after
    // the slots have been cleared.
    const CostumePack pack = setting.costume.value_or(CostumePack{});
    // The order matters because items share slots. A special costume or one-piece comes after tops
    // and bottoms, so where both have a "Main" piece for _tops, the later item's position is the
    // one that stays and its sprite is requested last.
    const std::string* order[] = {&pack.Tops,     &pack.Bottoms,   &pack.SocksShoes, &pack.Special,
                                  &pack.Onepiece, &pack.Accessory, &pack.Bracelet};
    CostumeCore* core = CostumeCore::Instance();
    for (const std::string* uuid : order) {
        const CostumeDataType list = TransUUIDToDataType(*uuid);
        SetSpriteRenderCostume(core ? core->GetSelectCostumeParts(list, *uuid)
                                    : SVC::MasterData().GetSelectCostumeParts(list, *uuid));
    }
}

void MyCharaManager::ResetCostume() {
    const Ref<SpriteRenderer>* emptied[] = {&_tops,       &_topBack,       &_tops_R1,       &_tops_R2,
                                            &_tops_L1,    &_tops_L2,       &_bottoms,       &_bottoms_L1,
                                            &_bottoms_R1, &_bottoms_R1_sp, &_bottoms_L1_sp, &_accesoryT,
                                            &_accesoryB,  &_braceletLeft,  &_braceletRight};
    for (const Ref<SpriteRenderer>* slot : emptied) Empty(*slot);
    if (ImageLoader* loader = ImageLoader::Instance()) {
        std::erase_if(loader->loadSpriteList, [&](const SpritePack& pack) {
            SpriteRenderer* target = pack.TargetSprite.Get();
            // Tested before the comparison because an unset slot also yields null: without this
            // line, a request whose target is gone would match an unset slot and be removed.
            if (!target) return false;
            return std::any_of(std::begin(emptied), std::end(emptied),
                               [&](const Ref<SpriteRenderer>* slot) { return slot->Get() == target; });
        });
    }
}

void MyCharaManager::SetSpriteRenderCostume(const std::vector<CostumeParts>& _pars) {
    for (const CostumeParts& item : _pars) {
        // The lists of an item run in parallel by row. PartsNames must have an entry for every
        // row, while a row beyond the end of SetPoint sits at the slot's origin and one beyond the
        // sprite lists is requested with empty names.
        for (size_t j = 0; j < item.RowCount(); ++j) {
            SpriteRenderer* slot = GetSpriteRenderer(item.CostumeTypes, item.PartsNames[j]);
            if (!slot) continue;
            Log::Info(slot->gameObject().name);
            slot->transform().localPosition = j < item.SetPoint.size() ? item.SetPoint[j] : Vector3{};
            RequestSprite(slot, j < item.SpriteBase.size() ? item.SpriteBase[j] : "",
                          j < item.SpriteName.size() ? item.SpriteName[j] : "");
        }
    }
}

// More than a lookup: for a one-piece or special costume, an unknown part name also wipes the
// bottoms sprites, so calling this just to ask for a slot can change the picture. The answer may
// be null when the layout left the slot unset, which SetSpriteRenderCostume skips.
SpriteRenderer* MyCharaManager::GetSpriteRenderer(CostumeType _type, const std::string& _partsName) {
    auto is = [&](const char* name) { return _partsName == name; };
    // Null here means either an unknown name or an unset slot, and callers carry on with their
    // next check in both cases.
    auto topsPiece = [&]() -> SpriteRenderer* {
        if (is("Main")) return _tops.Get();
        if (is("Left1")) return _tops_L1.Get();
        if (is("Left2")) return _tops_L2.Get();
        if (is("Right1")) return _tops_R1.Get();
        if (is("Right2")) return _tops_R2.Get();
        return nullptr;
    };
    // The two _sp slots are left alone, as they hold the special costume's own "B_Left" and
    // "B_Right" pieces.
    auto clearBottoms = [&] {
        Empty(_bottoms);
        Empty(_bottoms_L1);
        Empty(_bottoms_R1);
    };
    switch (_type) {
        case CostumeType::Tops:
            if (SpriteRenderer* s = topsPiece()) return s;
            break;
        case CostumeType::Bottoms:
            if (is("Main")) return _bottoms.Get();
            if (is("Left1")) return _bottoms_L1.Get();
            if (is("Right1")) return _bottoms_R1.Get();
            break;
        case CostumeType::SocksShoes:
            if (is("Left")) return _shoesL.Get();
            if (is("Right")) return _shoesR.Get();
            break;
        case CostumeType::Accessory:
            if (is("Top")) return _accesoryT.Get();
            if (is("Body")) return _accesoryB.Get();
            break;
        case CostumeType::Bracelet:
            if (is("Left")) return _braceletLeft.Get();
            if (is("Right")) return _braceletRight.Get();
            break;
        case CostumeType::Special:
            if (SpriteRenderer* s = topsPiece()) return s;
            if (is("Back")) return _topBack.Get();
            if (is("B_Left")) return _bottoms_L1_sp.Get();
            if (is("B_Right")) return _bottoms_R1_sp.Get();
            clearBottoms();
            break;
        case CostumeType::Onepiece:
            if (SpriteRenderer* s = topsPiece()) return s;
            clearBottoms();
            break;
    }
    // Reached by names that no case matched: a Bottoms piece called "Back", for example, lands on
    // _tops.
    return _tops.Get();
}

CostumeDataType MyCharaManager::TransUUIDToDataType(const std::string& _uuid) {
    return CostumeRules::TransUUIDToDataType(_uuid);
}

void MyCharaManager::SetCostume(const CostumeParts& _parts) {
    Log::Info("UUID" + _parts.UUID);
    Log::Info(std::string("Type") + CostumeTypeName(_parts.CostumeTypes));
    // Must come before LoadCostume, which redraws from the stored setting and not from _parts.
    SVC::PlayerData().CostumeSetting.ChangeCostume(_parts.CostumeTypes, _parts.UUID);
    LoadCostume();
    if (onCostumeName) onCostumeName(_parts.CostumeName);
    // Computed after the redraw, because the points depend on the slot positions that LoadCostume
    // has just set.
    for (const Vector3& at : SparklePoints(_parts.CostumeTypes)) {
        if (onPlayEffect)
            onPlayEffect(at);
        else
            PlaySparkle(at);
    }
}

// Chosen by outfit slot, not by the pieces an item really has: an accessory with only a "Body"
// piece still sparkles at _accesoryT. Unset slots give no point, so a bracelet yields two points,
// one or none.
std::vector<Vector3> MyCharaManager::SparklePoints(CostumeType type) const {
    std::vector<const Ref<SpriteRenderer>*> slots;
    switch (type) {
        case CostumeType::Tops:
            slots = {&_tops};
            break;
        case CostumeType::Bottoms:
            slots = {&_bottoms};
            break;
        case CostumeType::SocksShoes:
            slots = {&_shoesL, &_shoesR};
            break;
        case CostumeType::Accessory:
            slots = {&_accesoryT};
            break;
        case CostumeType::Bracelet:
            slots = {&_braceletLeft, &_braceletRight};
            break;
        case CostumeType::Special:
            slots = {&_tops, &_bottoms_L1_sp, &_bottoms_R1_sp};
            break;
        case CostumeType::Onepiece:
            slots = {&_tops, &_bottoms};
            break;
    }
    std::vector<Vector3> points;
    for (const Ref<SpriteRenderer>* slot : slots)
        if (slot->Get()) points.push_back(SparklePoint(*slot));
    return points;
}

Vector3 MyCharaManager::SparklePoint(const Ref<SpriteRenderer>& slot) const {
    const Transform& t = slot->transform();
    // The anchor is found by the slot object's name, so the layout must name these objects as in
    // the SparkleAnchor table. TransformPoint then carries it along with the character's own
    // placement. The slot must be set, which SparklePoints checks beforehand.
    return t.TransformPoint(SparkleAnchor(t.gameObject().name));
}

void MyCharaManager::PlaySparkle(Vector3 worldPosition) {
    ParticleSystem* sparkle = _sparkle.Get();
    if (!sparkle) return;
    sparkle->transform().SetPosition(worldPosition);
    if (!sparkle->isPlaying()) sparkle->Play();
    // A pair of shoes comes through here twice in a row, adding 12 particles at each foot.
    sparkle->Emit(12);
}

void MyCharaManager::ChangeAnimation(CharaAnim animEnum) {
    if (Animator* anim = _anim.Get()) anim->SetTrigger(CharaAnimName(animEnum));
}

void MyCharaManager::SetFlameAnimation(int _targetFlame) {
    if (Animator* anim = _anim.Get(); anim && anim->controller) {
        const AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
        // Frame 30 is passed as 30 / 60 = 0.5. With no state playing there is nothing to pose, yet
        // the hair target below is still set.
        if (!state.name.empty()) anim->Play(state.name, 0, static_cast<float>(_targetFlame) / ClipFrameRate);
    }
    // Frame 45 gives a share of 0.75 and so 2.5 degrees.
    targetRotHairZ = Mathf::Lerp(-5, 5, static_cast<float>(_targetFlame) / 60.0f);
    targetRotTellZ = targetRotHairZ;
}

void MyCharaManager::SwitchHairSwitch(bool _b) {
    IsHairMoved = _b;
    // Once the follow is off SmoothHair no longer touches the angles, so they are reset here. The
    // target is kept, and switching on again starts from straight toward it.
    if (_b) return;
    if (GameObject* hair = _hair.Get()) hair->transform().localEulerAngles = Vector3{};
    if (GameObject* tail = _tell.Get()) tail->transform().localEulerAngles = Vector3{};
}

void MyCharaManager::MepatiTimer() {
    _mepatiTimer += static_cast<float>(Platform::Clock().DeltaTime());
    if (_mepatiTimer < _mepatiTime) return;
    // Any overshoot is dropped: reaching 3.01 on a wait of 3 restarts at 0, not 0.01.
    _mepatiTimer = 0;
    _mepatiTime = static_cast<float>(Platform::Random().Range(MinBlinkWait, MaxBlinkWait));
    // The upper bound is exclusive, giving 1 or 2.
    const int blink = Platform::Random().Range(1, 3);
    if (Animator* eyes = _mepatiAnim.Get()) eyes->SetTrigger("IsPlay" + std::to_string(blink));
}

void MyCharaManager::SmoothHair() {
    if (!IsHairMoved) return;
    GameObject* hair = _hair.Get();
    if (!hair) return;
    Vector3& angles = hair->transform().localEulerAngles;
    // Each frame covers 3 percent of what is left, so from 0 toward 5 degrees the first step is
    // about 0.15 and later ones shrink. The share is per frame, not per second, so a higher frame
    // rate makes the hair follow faster.
    angles = {0, 0, NlerpZ(angles.z, targetRotHairZ, HairFollow)};
    if (GameObject* tail = _tell.Get()) tail->transform().localEulerAngles = angles;
}

// The pointers are borrowed and null for slots the layout did not set.
std::vector<std::pair<std::string, SpriteRenderer*>> MyCharaManager::CostumeSlots() const {
    return {{"_tops", _tops.Get()},
            {"_topBack", _topBack.Get()},
            {"_tops_R1", _tops_R1.Get()},
            {"_tops_R2", _tops_R2.Get()},
            {"_tops_L1", _tops_L1.Get()},
            {"_tops_L2", _tops_L2.Get()},
            {"_bottoms", _bottoms.Get()},
            {"_bottoms_R1", _bottoms_R1.Get()},
            {"_bottoms_R1_sp", _bottoms_R1_sp.Get()},
            {"_bottoms_L1", _bottoms_L1.Get()},
            {"_bottoms_L1_sp", _bottoms_L1_sp.Get()},
            {"_shoesL", _shoesL.Get()},
            {"_shoesR", _shoesR.Get()},
            {"_accesoryT", _accesoryT.Get()},
            {"_accesoryB", _accesoryB.Get()},
            {"_braceletLeft", _braceletLeft.Get()},
            {"_braceletRight", _braceletRight.Get()}};
}
