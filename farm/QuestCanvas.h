#pragma once
// The request board of the farm screen. The farm controller shows and hides it.
#include "platform/Component.h"
#include "platform/Ref.h"

class QuestCanvas : public Component {
public:
    // The live board; set on creation.
    static inline Ref<QuestCanvas> main;

    Ref<GameObject> _canvas;  // the board's screen object, set by the layout

    void Awake() override;
    void OnDestroy() override;

    // Shows the board (true) or hides it (false).
    void SwitchCanvas(bool _b);
};
