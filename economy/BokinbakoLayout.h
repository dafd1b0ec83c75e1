#pragma once
// Builds the donation box screen (scene "Bokinbako"): the background, the box
// (empty or full picture), its gauge, the count of cloth inside and the time
// until full, the collect and video buttons and the back control
// "ReturnButton" that leads home, all wired to BokinbakoManager.
void BokinbakoLayout();
