#pragma once
// A label that shows one row of the translation table in the game's language.
// The text is read once, on the label's first frame (a label created later
// reads the language then); if the master data has not arrived by then, the
// label fills itself in on the first frame after it has.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

class TranslateText : public Component {
public:
    Ref<Text> _targetText;  // the label of this object, taken on creation
    int _targetID = 0;      // translation row, set by the layout

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool TryApply();
    bool applied_ = false;
};
