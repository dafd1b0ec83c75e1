#pragma once
#include <string>
#include <vector>

// Thumbnail sheet of one costume list: every item (all pieces sharing a UUID)
// is composited from its piece pictures in wearing order, cut to the pieces'
// visible bounds and scaled into a size x size square. Sprite name = UUID.
void BakeThumbnails(const std::string& sheetName, const std::vector<std::string>& pieceFiles, int size,
                    const std::string& outDir);

// One sheet of small copies of whole pictures (the decoration panel's
// wallpaper choices): each picture drawn from its SVG at the given height,
// its width keeping the picture's proportions. Sprite name = file name.
void BakeSmallPictures(const std::string& sheetName, const std::vector<std::string>& files, int height,
                       const std::string& outDir);

// "T1_00001_Left1" -> {"T1_00001", "Left1"}; part names may hold "_" ("B_Left").
// Returns false for a name that ends in no known part.
bool SplitPieceName(const std::string& stem, std::string& uuid, std::string& part);

// Wearing order of the pieces of one item, back to front. Bottoms put their
// legs under the waist piece; everything else puts sleeves over the body piece.
int PieceLayer(const std::string& part, bool bottoms);
