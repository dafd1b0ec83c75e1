#pragma once
// The first farm prototype: a self-contained request board that uses neither
// the master data nor the farm record. Each of three requests asks for a few
// corn, wheat and tomato seeds; the player places that many seeds on slots,
// waits minutes seconds per seed, and the slots then show the grown crops.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CutivationController : public Component {
public:
    // Where the icons lie in the resource folders: {0} is the icon's index.
    static constexpr const char* IconPath = "Images/UI_Farm/Sakumotu/New Folder/{0}";

    // Set by the layout.
    Ref<GameObject> requestBoard;
    bool isDebug = true;
    std::array<Ref<Text>, 3> testFlaverText;     // the request descriptions
    std::array<Ref<Image>, 4> RecquestItemIcon;  // corn, wheat, tomato, then the growing icon
    std::array<Ref<GameObject>, 3> request;      // the request buttons
    std::array<Ref<Text>, 3> numBoxText;         // corn, wheat, tomato counts of the chosen request
    int minutes = 10;                            // growth seconds per seed
    Ref<Text> timerVive;

    std::array<int, 3> Cone{};          // corn per request
    std::array<int, 3> komugi{};        // wheat per request
    std::array<int, 3> tometo{};        // tomato per request
    int itemCount = 0;                  // seeds still to place
    int selectNum = 0;                  // the chosen request
    std::vector<Ref<Image>> ImageList;  // the slots filled, in order
    double growingTime = 0;             // completion, seconds since 1970 (local)
    int64_t now = 0;

    void OnEnable() override;
    void Start() override;

    // A request button: the request whose object has the pressed object's name.
    void SelectRequest(GameObject* pressed);
    // A slot: places one seed.
    void ItemSetting(Image* slot);
    void CloseBoard();
    // Kept for the layout's buttons; they do nothing.
    void ItemSettingMid() {}
    void Cutivate() {}
    void SaveAtTransition() {}

    // The four lines of request i's description.
    std::string FlavorText(int i) const;

private:
    Routine LoadIcon(int index);
    Routine Timer();
};
