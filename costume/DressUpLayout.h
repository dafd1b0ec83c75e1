#pragma once
// Builds the dress-up screen (scene "DressUp"): the list tabs by outfit slot
// down the left (with number chips on the right for a slot that has several
// lists), the character in the middle with the name of the item last put on, the
// scrolling grid of owned items below her, and the back control
// ("ReturnButton") that leads home.
#include "core/CostumeDataType.h"
#include "costume/ListTabs.h"
#include "platform/Math.h"

#include <string>
#include <vector>

void DressUpLayout();

namespace DressUpScreen {

// Canvas sorting: the background behind the character's sprites, the
// controls above them (and below the header and the popups).
constexpr int BackgroundSortingOrder = -100;
constexpr int ControlsSortingOrder = 10;

// Where the character stands (world units: her feet) and her size.
constexpr float CharaX = 0;
constexpr float CharaY = -0.4f;
constexpr float CharaScale = 0.44f;

// One tab: its object name, its label, and the lists it opens, in the order
// of its number chips.
using ::ListTab;
// The tabs, left to right. Lists whose items the character cannot draw
// (no UUID marker leads back to them) are not offered.
const std::vector<ListTab>& Tabs();
// The tab that holds list type, or -1.
int TabOf(int type);

// Geometry in reference-canvas pixels (origin top-left, y down): the tabs
// in a column left of the character, the number chips in a column right of
// her, the item grid below her.
constexpr float TabLeft = 16;
constexpr float TabTop = 340;
constexpr float TabWidth = 196;
constexpr float TabHeight = 92;
constexpr float TabGap = 12;
constexpr float ChipRight = 16;
constexpr float ChipWidth = 110;
constexpr float ChipHeight = 84;
constexpr float ChipGap = 12;
constexpr float ListTop = 1112;
constexpr float ListBottom = 1740;
constexpr float ListLeft = 40;
constexpr float ListWidth = 1000;
constexpr float CellSize = 220;
constexpr float CellGap = 24;
constexpr int Columns = 4;

// The centre of tab i, and of the first item cell (the tutorial points at them).
Vector2 TabCentre(int i);
Vector2 FirstCellCentre();
// The tab the tutorial asks the player to use: its lists hold what a new
// player owns.
constexpr int TutorialTab = 1;

}  // namespace DressUpScreen
