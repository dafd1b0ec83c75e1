#pragma once
// Registers every screen of the game with the scene manager, by name and
// build index, each with the layout function that builds it.
void RegisterGameScenes();
