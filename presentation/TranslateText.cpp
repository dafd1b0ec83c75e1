/*
 * Fills a label from the translation table, trying again each frame until the master data is in.
 */
#include "presentation/TranslateText.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "presentation/TranslateCore.h"

namespace {
TranslateType CurrentLanguage() {
    if (TranslateCore* core = TranslateCore::Instance()) return core->setType;
    return TranslateCore::ConfiguredLanguage();
}
}  // namespace

void TranslateText::Awake() { _targetText = MakeRef(GetComponent<Text>()); }

void TranslateText::Start() { TryApply(); }

void TranslateText::Update() {
    if (!applied_) TryApply();
}

bool TranslateText::TryApply() {
    if (!SVC::MasterData().IsInitedMasterData()) return false;
    // Set even when the label is gone, so Update stops trying; a language changed after this is
    // not picked up here.
    applied_ = true;
    if (Text* label = _targetText.Get()) label->text = SVC::PlayerData().GetTranslateStr(CurrentLanguage(), _targetID);
    return true;
}
