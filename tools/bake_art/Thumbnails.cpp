/*
 * Builds sheets of reduced pictures from SVG files, handing each finished surface to a SheetBaker
 * that packs and writes them. One path scales every file to a common height. The other groups
 * costume pieces by the uuid in their file names, stacks each group in layer order and centres it
 * in a square. Grouped pieces are rendered twice: once at full size to measure their visible
 * bounds, and again at the scale derived from the combined bounds.
 */
#include "Thumbnails.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "SheetBaker.h"
#include "SvgSource.h"

namespace {
// Longest names first so "B_Left" wins over "Left".
const char* const kParts[] = {"B_Right", "B_Left", "Right1", "Right2", "Left1", "Left2",
                              "Right",   "Left",   "Main",   "Back",   "Body",  "Top"};
// Upper limit on enlargement, so a tiny item does not fill its thumbnail.
constexpr double kMaxScale = 2.5;
// Share of the thumbnail left free on each side.
constexpr double kMargin = 0.06;
}  // namespace

// Splits at a known suffix: "SP_00002_B_Left" gives "SP_00002" and "B_Left". The size test demands
// a non-empty uuid, and both outputs stay untouched when false is returned.
bool SplitPieceName(const std::string& stem, std::string& uuid, std::string& part) {
    for (const char* p : kParts) {
        std::string suffix = std::string("_") + p;
        if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
            uuid = stem.substr(0, stem.size() - suffix.size());
            part = p;
            return true;
        }
    }
    return false;
}

// Lower layers are painted first. The first side pieces go behind the main piece (2) for bottoms
// but in front of it otherwise; parts not named here share layer 2 with it.
int PieceLayer(const std::string& part, bool bottoms) {
    if (part == "Back") return 0;
    if (part == "B_Left" || part == "B_Right") return 1;
    if (part == "Left1" || part == "Right1") return bottoms ? 1 : 3;
    if (part == "Left2" || part == "Right2") return 4;
    return 2;
}

void BakeSmallPictures(const std::string& sheetName, const std::vector<std::string>& files, int height,
                       const std::string& outDir) {
    SheetBaker baker(sheetName);
    for (const auto& f : files) {
        SvgSource svg(f);
        // Height is fixed and width follows the proportions: 300 x 150 at height 50 becomes 100
        // wide. Very narrow pictures keep at least one pixel.
        const double scale = static_cast<double>(height) / svg.Height();
        const int width = std::max(1, static_cast<int>(std::lround(svg.Width() * scale)));
        cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(small);
        svg.Render(cr, 0, 0, scale);
        cairo_destroy(cr);
        cairo_surface_flush(small);
        baker.AddSurface(svg.Stem(), small, 0.5, 0.5);
    }
    baker.Write(outDir);
}

void BakeThumbnails(const std::string& sheetName, const std::vector<std::string>& pieceFiles, int size,
                    const std::string& outDir) {
    const bool bottoms = sheetName.find("Bottoms") != std::string::npos;
    struct Piece {
        std::unique_ptr<SvgSource> svg;
        std::string part;
        PixelRect bounds;
    };
    std::map<std::string, std::vector<Piece>> items;
    for (const auto& f : pieceFiles) {
        auto svg = std::make_unique<SvgSource>(f);
        std::string uuid, part;
        if (!SplitPieceName(svg->Stem(), uuid, part))
            throw std::runtime_error(f + ": the file name must be UUID_PartsName");
        // This canvas serves only to measure the bounds; the parsed SVG is kept for drawing at the
        // final scale.
        cairo_surface_t* canvas = svg->RenderCanvas();
        PixelRect b = VisibleBounds(canvas);
        cairo_surface_destroy(canvas);
        items[uuid].push_back({std::move(svg), part, b});
    }

    SheetBaker baker(sheetName);
    for (auto& [uuid, pieces] : items) {
        // Stable, so pieces in the same layer keep the order of the file list.
        std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) {
            return PieceLayer(a.part, bottoms) < PieceLayer(b.part, bottoms);
        });
        PixelRect all;
        // The bounds are merged in canvas coordinates, so an item's pieces must be drawn on
        // matching canvases to line up.
        for (auto& p : pieces) all = Union(all, p.bounds);
        if (all.Empty()) throw std::runtime_error(sheetName + ": " + uuid + " has nothing visible");
        const double inner = size * (1.0 - 2 * kMargin);
        // With size 100, inner is 88. Bounds {10, 30, 44, 22} allow 2 across and 4 down, so scale
        // is 2.
        const double scale = std::min({inner / all.w, inner / all.h, kMaxScale});
        // Subtracting the scaled corner moves the visible box, not the canvas, to the centre. In
        // that example ox = 6 - 20 = -14, which puts the box's left edge at 6.
        const double ox = (size - all.w * scale) / 2 - all.x * scale;
        const double oy = (size - all.h * scale) / 2 - all.y * scale;

        cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        cairo_t* cr = cairo_create(thumb);
        for (auto& p : pieces) p.svg->Render(cr, ox, oy, scale);
        cairo_destroy(cr);
        cairo_surface_flush(thumb);
        baker.AddSurface(uuid, thumb, 0.5, 0.5);
    }
    baker.Write(outDir);
}
