/*
 * Polls the manager's state on enable and on each update, and swaps the label between two
 * translations.
 */
#include "farm/SwipeHint.h"

#include "core/TranslationIds.h"
#include "farm/CutivationManager.h"

void SwipeHint::OnEnable() { Apply(); }

void SwipeHint::Update() { Apply(); }

void SwipeHint::Apply() {
    Text* label = _label.Get();
    const CutivationManager* manager = CutivationManager::main.Get();
    if (!label || !manager) return;
    const int harvest = manager->_targetState == CutivationState::Harvest ? 1 : 0;
    // shown_ starts at -1, so the first pass writes the text.
    if (harvest == shown_) return;
    shown_ = harvest;
    label->text = CutivationManager::Tr(harvest ? TranslationIds::SwipeToHarvest : TranslationIds::SwipeToPlant);
}
