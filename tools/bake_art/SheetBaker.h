#pragma once
#include <cairo.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "SvgSource.h"

// Collects sprites and writes one sheet: <name>.png and its index <name>.json
// {"image", "width", "height", "pixelsPerUnit", "sprites": {name: {x, y, w, h, pivotX, pivotY}}}
// with x, y from the sheet's top-left corner and the pivot normalised to the
// sprite rectangle, (0,0) bottom-left, (1,1) top-right.
class SheetBaker {
public:
    // A single picture's sheet is exactly the picture (no padding), so the
    // whole texture is the sprite; sheets of several sprites get padding.
    explicit SheetBaker(std::string name, bool single = false);
    ~SheetBaker();
    SheetBaker(const SheetBaker&) = delete;
    SheetBaker& operator=(const SheetBaker&) = delete;

    // Adds a picture as one sprite named after its file; cropped to its
    // visible pixels when the picture asks for it.
    void AddSvg(const SvgSource& svg);
    // Adds a finished surface (ownership passes to the baker).
    void AddSurface(const std::string& spriteName, cairo_surface_t* surface, double pivotX, double pivotY);

    size_t Count() const { return _sprites.size(); }
    // Packs and writes both files into outDir; throws on failure.
    void Write(const std::string& outDir) const;

private:
    struct Sprite {
        std::string name;
        cairo_surface_t* surface = nullptr;
        PixelRect src;  // the part of surface that becomes the sprite
        double pivotX = 0.5, pivotY = 0.5;
        std::optional<std::array<int, 4>> border;
    };
    std::string _name;
    bool _single = false;
    std::vector<Sprite> _sprites;
};

// Where each sprite lands in a sheet of the returned width and height.
struct PackResult {
    int width = 0, height = 0;
    std::vector<PixelRect> places;
};
PackResult PackShelves(const std::vector<std::pair<int, int>>& sizes, int padding);
