/*
 * Resets transforms through their local fields, so the results are relative to the parent, and
 * clears children by destroying their objects.
 */
#include "core/TavloExtensions.h"

#include "platform/GameObject.h"

void TavloExtensions::Init(Transform& tfm) {
    tfm.localPosition = Vector3::Zero();
    tfm.localEulerAngles = Vector3::Zero();
    tfm.localScale = Vector3::One();
}

void TavloExtensions::SetParentDefaultScaleAndPosition(Transform& tfm, Transform& parent) {
    tfm.SetParent(&parent, true);
    // Must follow SetParent, which rewrites local values to keep the world placement.
    tfm.localPosition = Vector3::Zero();
    tfm.localScale = Vector3::One();
}

void TavloExtensions::DestroyAllChildren(Transform& transform) {
    for (Transform* child : transform.Children()) GameObject::Destroy(&child->gameObject());
}
