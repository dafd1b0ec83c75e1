#pragma once
// One request card on the farm's request board: the crop's picture and name,
// the number of plots, the experience and cloth it pays and its growth time.
// Its button chooses the request.
#include "core/MasterEntities.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

class QuestContent : public Component {
public:
    // Set by the layout.
    Ref<Image> _requestImage;
    Ref<Text> _targetName;
    Ref<Text> _targetCount;
    Ref<Text> _expCount;
    Ref<Text> _clothCount;
    Ref<Text> _timerText;

    FarmEntity _targetEntity;  // the request shown

    void Awake() override;

    // Fills the card with a request.
    void SetQuest(const FarmEntity& _entity);
    // The card's picture per crop type: "mugi", "tomato", "cone", "ichigo" (strawberry),
    // "kabocha" (pumpkin); "mugi" for any other.
    static std::string GetImagePath(int _type);
    // The crop's name per type (texts 38, 40, 39, 142, 143; 38 for any other).
    static std::string GetTargetName(int _type);
    // A growing time as the card shows it: hours, minutes and seconds, each only when
    // not 0, with the unit texts 110, 109 and 108 ("30s", "3m", "1h 30m", "12h");
    // 0 or less is "0s".
    static std::string GrowingTimeText(int seconds);
    // The card's button: choose this request.
    void PushQuest();

private:
    std::string shownImage_;
};
