#pragma once
#include <cairo.h>

#include <array>
#include <optional>
#include <string>

// One SVG picture of assets/art, with the baking hints written on its root
// element:
//   tavlo:crop="1"        cut the sprite down to its visible pixels
//   tavlo:pivot="x y"     pivot point in canvas pixels (y down); default: centre
//   tavlo:border="l t r b" nine-slice insets in canvas pixels (panels, buttons)
class SvgSource {
public:
    // Loads and parses the file; throws std::runtime_error with the path on failure.
    explicit SvgSource(const std::string& path);
    ~SvgSource();
    SvgSource(const SvgSource&) = delete;
    SvgSource& operator=(const SvgSource&) = delete;

    const std::string& Path() const { return _path; }
    // File name without folder and ".svg".
    const std::string& Stem() const { return _stem; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Crop() const { return _crop; }
    double PivotX() const { return _pivotX; }
    double PivotY() const { return _pivotY; }
    const std::optional<std::array<int, 4>>& Border() const { return _border; }

    // Draws the whole document into cr so that canvas point (0,0) lands on
    // (x,y) and the canvas is scaled by scale.
    void Render(cairo_t* cr, double x, double y, double scale) const;
    // A premultiplied ARGB32 surface of the canvas at 1:1.
    cairo_surface_t* RenderCanvas() const;

private:
    std::string _path;
    std::string _stem;
    void* _handle = nullptr;  // RsvgHandle
    int _width = 0;
    int _height = 0;
    bool _crop = false;
    double _pivotX = 0;
    double _pivotY = 0;
    std::optional<std::array<int, 4>> _border;
};

// Visible pixel bounds (alpha > 0) of a surface; empty when fully transparent.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};
PixelRect VisibleBounds(cairo_surface_t* surface);
PixelRect Union(const PixelRect& a, const PixelRect& b);
