#pragma once
#include <string>
#include <vector>

// Debug contact sheet: characters of every body type wearing outfits, drawn
// straight from the SVG sources in the wearing order of chara_frame.json and
// with the slot rules of the character renderer. An outfit is
// "bodytype:UUID,UUID,..."; none given draws a built-in selection.
void RenderPreview(const std::string& artDir, const std::string& outFile, const std::vector<std::string>& outfits,
                   double scale);

// Tiles PNG files into cells of cell x cell pixels (each scaled to fit) on a
// checkerboard, five or more to a row.
void RenderContactSheet(const std::vector<std::string>& pngs, const std::string& outFile, int cell);
