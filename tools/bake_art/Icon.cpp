/*
 * Draws a square icon and writes it as a PNG: a rounded tile with a radial gradient, then the
 * character's SVG pieces clipped to that tile. A failed write throws with the file's name.
 */
#include "Icon.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

#include "SvgSource.h"

namespace {
// The part of the 600 x 1000 character frame the icon shows: ears to shoulders.
constexpr double kCropX = 40, kCropY = 10, kCropSize = 520;

// Only adds the outline to the current path; the caller paints it. The arcs run clockwise from the
// top right, and cairo joins them with straight edges.
void RoundedSquare(cairo_t* cr, double size, double radius) {
    const double r = radius;
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
}  // namespace

void RenderIcon(const std::string& artDir, const std::string& outFile, int size) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(out);
    // For size 512 the margin is 16 and the tile 480.
    const double margin = size / 32.0;
    const double tile = size - 2 * margin;

    // A soft pink tile with a lighter glow behind the head.
    cairo_translate(cr, margin, margin);
    RoundedSquare(cr, tile, tile * 0.22);
    cairo_pattern_t* bg =
        cairo_pattern_create_radial(tile / 2, tile * 0.42, tile * 0.05, tile / 2, tile / 2, tile * 0.7);
    cairo_pattern_add_color_stop_rgb(bg, 0, 1.0, 0.96, 0.90);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.98, 0.72, 0.80);
    cairo_set_source(cr, bg);
    // Keeps the path so that cairo_clip can use the same outline; a plain fill would clear it.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(bg);
    cairo_clip(cr);

    const double scale = tile / kCropSize;
    const std::string dir = artDir + "/sheets/chara_kitune/kitune_";
    // The order is the paint order: later pieces cover earlier ones.
    for (const char* piece : {"HairBack", "Tail", "Body", "Head", "EarLeft", "EarRight", "EyeOpen", "HairFront"})
        SvgSource(dir + piece + ".svg").Render(cr, -kCropX * scale, -kCropY * scale, scale);

    cairo_destroy(cr);
    // The status is kept so that the surface can be released before the throw.
    const cairo_status_t st = cairo_surface_write_to_png(out, outFile.c_str());
    cairo_surface_destroy(out);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(outFile + ": " + cairo_status_to_string(st));
}
