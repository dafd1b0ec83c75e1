#pragma once
// Builds the gacha-select screen (scene "GachaSelect"): two banners, the cloth
// gacha ("SelectCloth") and the diamond gacha ("SelectDiamond"), each leading
// to the gacha screen with its gacha picked, and the way back home
// ("ReturnButton").
void GachaSelectLayout();
