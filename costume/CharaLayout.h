#pragma once
// The character's object tree, shared by every screen that shows her: the
// body pieces and the seventeen costume slots as world sprites in drawing
// order, the hair and tail pivots, the blinking eyes, the body and blink
// animations and the sparkle. Every piece sits at the character's origin (the
// point between the feet) because all pieces are drawn on one shared frame;
// the hair pieces and the tail hang on pivots at their roots.
#include "platform/Math.h"

#include <memory>
#include <string>
#include <vector>

class AnimatorController;
class MyCharaManager;
class Transform;

namespace CharaLayout {

// Back to front: body pieces by body-row name, costume slots by field name.
const std::vector<std::string>& DrawOrder();
// The sorting order of a piece or slot: baseOrder + its place in DrawOrder().
int SortingOrderOf(const std::string& piece, int baseOrder = 0);

// Roots of the hair (both hair pieces) and of the tail, in character units.
constexpr Vector3 HairRoot{0, 7.82f, 0};
constexpr Vector3 TailRoot{0.18f, 2.74f, 0};

// The body animation: "DressUp" (the standing idle, the default state) and
// "Play" (the turning pose, held where the scrub puts it), entered by the
// triggers "IsDressUp" and "IsPlay".
std::shared_ptr<AnimatorController> BodyController();
// The blink: "Open" (default), "Blink1" (one blink) and "Blink2" (a double
// blink), entered by the triggers "IsPlay1" and "IsPlay2"; each blink
// returns to "Open". The three eye pictures are switched on and off.
std::shared_ptr<AnimatorController> BlinkController();

// Builds the character under parent (nullptr: a root of the active scene) with
// its feet at position and scaled by scale. Its sprites sort from baseOrder up.
MyCharaManager& BuildMyChara(Transform* parent, Vector3 position, float scale, int baseOrder = 0);

}  // namespace CharaLayout
