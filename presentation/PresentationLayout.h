#pragma once
// The long-lived presentation managers of the first scene: the sound manager,
// the language, the image loader, the save watch and the scene transition. They survive every later load.
void PresentationLayout();
