#pragma once
#include "platform/Component.h"

// Base of screen controllers that need the save records and the master data
// before they build themselves. On creation it reads the records (unless they
// are already in memory) and asks for the master data; OnLoadData() follows
// once both are there: at once when the tables are already loaded, else when
// they arrive.
class BaseSceneController : public Component {
public:
    void Awake() override;
    virtual void OnLoadData() {}
};
