#pragma once
// Builds the title scene: the title controller with its scene-change and
// legacy-switcher objects, and the tap-to-start control.
void TitleLayout();
