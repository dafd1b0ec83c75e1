#pragma once
// Builds the home screen (scene "Home"): the player's room with its
// decoration, the character in the middle (drag her to turn her), the
// options, share and redecorate buttons below the currency header, and the
// menu gates at the bottom: the farm ("CultivationGate"), dress-up, gacha,
// collection and donation box.
#include "core/Scenes.h"

#include <string>
#include <vector>

void HomeLayout();

namespace HomeScreen {

// Canvas sorting: the room lies behind the character's sprites, the
// controls above them (and below the header and the popups).
constexpr int RoomSortingOrder = -100;
constexpr int ControlsSortingOrder = 10;

// Where the character stands (world units: her feet) and her size.
constexpr float CharaX = 0;
constexpr float CharaY = -3.45f;
constexpr float CharaScale = 0.6f;

// The menu gates: object name, the screen it leads to, its icon, its label.
struct Gate {
    std::string name;
    Scenes scene;
    std::string icon;
    int labelId;
};
const std::vector<Gate>& Gates();

}  // namespace HomeScreen
