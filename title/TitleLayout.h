#pragma once
#include <string>
#include <vector>

// Builds the title scene: the title controller with its scene-change and
// legacy-switcher objects, and the tap-to-start control.
void TitleLayout();

// The sheets and pictures the title shows at once (its own and the currency
// header's), largest first: fetched ahead at launch so the title is drawn
// whole as soon as possible.
std::vector<std::string> TitlePictures();
