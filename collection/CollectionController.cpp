/*
 * Tops up a list of placeholder cells to a wanted number on Awake, and makes none without a
 * builder or a parent.
 */
#include "collection/CollectionController.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

#include <string>

void CollectionController::Awake() { Generate(); }

void CollectionController::Generate() {
    GameObject* target = parent.Get();
    if (!clothesCore || !target) {
        Log::Warning("[CollectionController] no cell template or parent: nothing generated");
        return;
    }
    // The list's size is both the limit and the next name: with 5 cells and a count of 20, a
    // further call adds "5" to "19".
    while (static_cast<int>(clothescoreList.size()) < count) {
        GameObject& cell = clothesCore(&target->transform());
        cell.transform().localPosition = {0, 0, 0};
        cell.transform().anchoredPosition = {0, 0};
        cell.transform().localEulerAngles = {0, 0, 0};
        cell.name = std::to_string(clothescoreList.size());
        clothescoreList.push_back(cell.AsRef());
    }
}
