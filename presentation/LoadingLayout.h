#pragma once
// Builds the start-up ("Loading") scene.
void LoadingLayout();
