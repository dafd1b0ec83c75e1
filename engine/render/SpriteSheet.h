#pragma once
#include "platform/Math.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
// The index of a baked sprite sheet:
//   {"image": "<name>.png", "width": W, "height": H, "pixelsPerUnit": 100,
//    "sprites": {"<sprite>": {"x":..,"y":..,"w":..,"h":..,"pivotX":..,"pivotY":..,
//                             "border": [left, top, right, bottom]}}}
// x, y from the sheet's top-left in pixels; the pivot is a fraction of the
// sprite's rectangle with (0, 0) at its bottom-left and may lie outside 0..1;
// the border (nine-slice pictures only) is optional.
// Sprites keep the order of the index file.
class SpriteSheet {
public:
    struct Entry {
        std::string name;
        Rect rect;
        Vector2 pivot;
        SpriteBorder border;
    };

    // Parses an index. A malformed index (bad JSON, no image, no sprite table)
    // gives nullopt and the reason in *error; a single bad sprite entry is
    // skipped and described in *problems.
    static std::optional<SpriteSheet> Parse(const std::string& json, const std::string& sheetName, std::string* error,
                                            std::vector<std::string>* problems = nullptr);

    const std::string& SheetName() const { return sheetName_; }
    // The picture's file name, relative to the index file's folder.
    const std::string& Image() const { return image_; }
    int Width() const { return width_; }    // 0 when the index does not say
    int Height() const { return height_; }  // 0 when the index does not say
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    const std::vector<Entry>& Entries() const { return entries_; }

    // The sprites cut from texture, in index order. Entries that do not lie
    // inside the texture are left out and described in *problems.
    std::vector<Sprite> Cut(const std::shared_ptr<ITexture>& texture,
                            std::vector<std::string>* problems = nullptr) const;

private:
    std::string sheetName_;
    std::string image_;
    int width_ = 0;
    int height_ = 0;
    float pixelsPerUnit_ = 100;
    std::vector<Entry> entries_;
};
}  // namespace engine
