#pragma once
// Builds the first-run tutorial: its controller on a screen of its own above
// every scene's screens (below the popups), the spot and arrow (hidden, never
// taking the pointer), and the step table. The object keeps itself alive.
class GameObject;

namespace TutorialLayout {
// Above the screens and the header, below the popups (500+).
constexpr int SortingOrder = 400;

GameObject& Build();
}  // namespace TutorialLayout
