#pragma once
// Builds the farm screen (scene "Cultivation"): the meadow background, a field
// of plots in the world (as many as the largest request of the master farm
// list asks for), the status line, the request board with its three cards and
// the reroll button, the confirm ("ComfirmButton"), back and boost buttons and
// the swipe hint, all wired to the farm controller.
void CultivationLayout();

namespace CultivationLayoutInfo {
// Plots laid out when the master farm list is not there to size the field.
constexpr int DefaultPlotCount = 6;
// The request cards on the board.
constexpr int CardCount = 3;
// How many plots the field gets: the largest TargetCount of the master farm list.
int PlotCount();
}  // namespace CultivationLayoutInfo
