/*
 * Shows one request from a FarmEntity and passes that same entity to CutivationManager when the
 * button is pressed. SetQuest writes the picture and texts and keeps a copy of the entity;
 * PushQuest, registered by name in Awake, sends that copy, so SetQuest has to run before a press.
 * The picture loads asynchronously, and shownImage_ holds the last name requested.
 */
#include "farm/QuestContent.h"

#include "core/TavloExtensions.h"
#include "core/TranslationIds.h"
#include "farm/CutivationManager.h"

void QuestContent::Awake() {
    RegisterMethod("PushQuest", [this] { PushQuest(); });
}

std::string QuestContent::GetImagePath(int _type) {
    switch (_type) {
        case 1:
            return "tomato";
        case 2:
            return "cone";
        case 3:
            return "ichigo";
        case 4:
            return "kabocha";
        default:
            return "mugi";
    }
}

std::string QuestContent::GetTargetName(int _type) {
    switch (_type) {
        case 1:
            return CutivationManager::Tr(TranslationIds::CropTomato);
        case 2:
            return CutivationManager::Tr(TranslationIds::CropCorn);
        case 3:
            return CutivationManager::Tr(TranslationIds::CropStrawberry);
        case 4:
            return CutivationManager::Tr(TranslationIds::CropPumpkin);
        default:
            return CutivationManager::Tr(TranslationIds::CropWheat);
    }
}

std::string QuestContent::GrowingTimeText(int seconds) {
    if (seconds <= 0) return "0" + CutivationManager::Tr(TranslationIds::SecondUnit);
    // Hours are not wrapped into days, while minutes and seconds are remainders: 5400 gives 1, 30
    // and 0, and 90000 gives 25 hours.
    const int hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
    std::string text;
    auto part = [&text](int value, int unitId) {
        if (value == 0) return;
        // A unit text may end in a space of its own; a second one is not added.
        if (!text.empty() && text.back() != ' ') text += ' ';
        text += std::to_string(value) + CutivationManager::Tr(unitId);
    };
    part(hours, TranslationIds::HourUnit);
    part(minutes, TranslationIds::MinuteUnit);
    part(rest, TranslationIds::SecondUnit);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void QuestContent::SetQuest(const FarmEntity& _entity) {
    const std::string image = GetImagePath(_entity.Type);
    // The card is filled on every refresh of the board; the picture loads only when it changes.
    if (Image* picture = _requestImage.Get(); picture && (image != shownImage_ || !picture->sprite)) {
        // Set when the load is requested, not when it succeeds. After a failure it is the emptied
        // sprite, not this name, that makes the next refresh try again.
        shownImage_ = image;
        // A picture that cannot load leaves the card without one (not the last
        // request's), and the next refresh asks again.
        Ref<Image> ref = _requestImage;
        TavloExtensions::SetTextureAsync(
            picture, image,
            [ref] {
                // Undoes the disabling that an earlier failure left behind.
                if (Image* img = ref.Get()) img->SetEnabled(true);
            },
            [ref](const std::string&) {
                if (Image* img = ref.Get()) {
                    img->sprite = Sprite{};
                    img->SetEnabled(false);  // the card's cream back shows, not a plain box
                }
            });
    }
    if (Text* t = _targetName.Get()) t->text = GetTargetName(_entity.Type);
    if (Text* t = _targetCount.Get()) t->text = "x" + std::to_string(_entity.TargetCount);
    if (Text* t = _expCount.Get()) t->text = std::to_string(_entity.Exp);
    if (Text* t = _clothCount.Get()) t->text = std::to_string(_entity.Cloth);
    if (Text* t = _timerText.Get()) t->text = GrowingTimeText(_entity.Timer);
    _targetEntity = _entity;
}

void QuestContent::PushQuest() {
    // Without a live manager the press does nothing.
    if (CutivationManager* manager = CutivationManager::main.Get()) manager->SetQuestType(_targetEntity);
}
