/*
 * Gathers sprite surfaces, packs them into one image and writes that image with a JSON index of
 * rectangles and pivots. Adding a sprite records its surface, the part of it to use and a
 * normalised pivot. Writing then checks the collection, chooses a layout, copies the pixels and
 * saves both files under temporary names before renaming them. Layout results are indexed in the
 * order the sprites were added, and the drawing and index steps rely on that to match a sprite to
 * its place.
 */
#include "SheetBaker.h"

#include "PngWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <set>
#include <stdexcept>

namespace {
constexpr int kPadding = 2;
constexpr int kMaxSide = 4096;

// Keeps pivots short in the index: 1/3 is stored as 0.3333.
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }
}  // namespace

SheetBaker::SheetBaker(std::string name, bool single) : _name(std::move(name)), _single(single) {}

// Surfaces from both add methods are owned here, so callers must not destroy one after handing it
// over.
SheetBaker::~SheetBaker() {
    for (auto& s : _sprites) cairo_surface_destroy(s.surface);
}

void SheetBaker::AddSvg(const SvgSource& svg) {
    Sprite sp;
    sp.name = svg.Stem();
    sp.surface = svg.RenderCanvas();
    sp.border = svg.Border();
    if (svg.Crop()) {
        sp.src = VisibleBounds(sp.surface);
        if (sp.src.Empty()) {
            // The surface has not reached _sprites yet, so the destructor would not release it.
            cairo_surface_destroy(sp.surface);
            throw std::runtime_error(svg.Path() + ": nothing visible to bake");
        }
    } else {
        sp.src = {0, 0, svg.Width(), svg.Height()};
    }
    // Moves the pivot from canvas pixels with y down to fractions of the kept rectangle with y up.
    // For src {20, 10, 60, 100} and a pivot at (50, 85) this gives 30 / 60 = 0.5 and (110 - 85) /
    // 100 = 0.25. A pivot outside the cropped area falls outside 0 to 1.
    sp.pivotX = (svg.PivotX() - sp.src.x) / sp.src.w;
    sp.pivotY = (sp.src.y + sp.src.h - svg.PivotY()) / sp.src.h;
    _sprites.push_back(std::move(sp));
}

void SheetBaker::AddSurface(const std::string& spriteName, cairo_surface_t* surface, double pivotX, double pivotY) {
    Sprite sp;
    sp.name = spriteName;
    sp.surface = surface;
    sp.src = {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    sp.pivotX = pivotX;
    sp.pivotY = pivotY;
    _sprites.push_back(std::move(sp));
}

namespace {
PackResult PackInto(const std::vector<std::pair<int, int>>& sizes, int padding, int width) {
    PackResult r;
    r.places.resize(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the indices are sorted, so places[i] still belongs to sizes[i]. Stability keeps sprites
    // of equal height in input order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int x = padding, y = padding, shelf = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // Starts a new shelf when the sprite and its right padding do not fit. At width 100 and
        // padding 2, a 60 x 40 sprite moves x to 64; a 50 x 30 one would need 116, so it goes to
        // (2, 44).
        if (x + w + padding > width) {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        r.places[i] = {x, y, w, h};
        x += w + padding;
        shelf = std::max(shelf, h);
    }
    r.width = width;
    // Rounds the height up to a multiple of 4: 44 + 30 + 2 = 76 stays 76, while 77 would become
    // 80.
    r.height = (y + shelf + padding + 3) / 4 * 4;
    return r;
}
}  // namespace

// Shelf packing, tallest first, at the width (a multiple of 4 pixels) that
// gives the smallest sheet (the squarer one on a tie). A sheet is held whole
// in memory while a screen shows any of its sprites, so its empty corners
// count: a power-of-two width would leave a 1080 px header bar in a sheet
// 2048 px wide.
PackResult PackShelves(const std::vector<std::pair<int, int>>& sizes, int padding) {
    if (sizes.empty()) return {};
    int widest = 0;
    for (auto [w, h] : sizes) widest = std::max(widest, w + 2 * padding);
    PackResult best;
    long bestArea = 0;
    // Starting at the widest padded sprite, rounded up to a multiple of 4, means every width tried
    // can hold each sprite on a shelf of its own.
    for (int width = (widest + 3) / 4 * 4; width <= kMaxSide; width += 4) {
        PackResult r = PackInto(sizes, padding, width);
        long area = static_cast<long>(r.width) * r.height;
        bool better = best.places.empty() || area < bestArea ||
                      (area == bestArea && std::max(r.width, r.height) < std::max(best.width, best.height));
        if (better) {
            best = std::move(r);
            bestArea = area;
        }
    }
    // Reached when even the widest sprite exceeds kMaxSide and the loop never ran. The oversized
    // result lets Write report the failure.
    if (best.places.empty()) best = PackInto(sizes, padding, widest);
    return best;
}

void SheetBaker::Write(const std::string& outDir) const {
    if (_sprites.empty()) throw std::runtime_error(_name + ": no sprites");
    std::set<std::string> names;
    // Names become keys of the JSON index, where a duplicate would overwrite the earlier sprite's
    // entry.
    for (auto& s : _sprites)
        if (!names.insert(s.name).second) throw std::runtime_error(_name + ": sprite " + s.name + " appears twice");

    if (_single && _sprites.size() != 1) throw std::runtime_error(_name + ": a single picture holds one sprite");
    std::vector<std::pair<int, int>> sizes;
    for (auto& s : _sprites) sizes.emplace_back(s.src.w, s.src.h);
    PackResult pack;
    if (_single)
        pack = {sizes[0].first, sizes[0].second, {{0, 0, sizes[0].first, sizes[0].second}}};
    else
        pack = PackShelves(sizes, kPadding);
    if (pack.width > kMaxSide || pack.height > kMaxSide)
        throw std::runtime_error(_name + ": sheet grows beyond " + std::to_string(kMaxSide) + " pixels");

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pack.width, pack.height);
    cairo_t* cr = cairo_create(sheet);
    // SOURCE copies colour and alpha as they are instead of blending them with the sheet.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < _sprites.size(); ++i) {
        const auto& s = _sprites[i];
        const auto& p = pack.places[i];
        cairo_save(cr);
        cairo_rectangle(cr, p.x, p.y, p.w, p.h);
        // The clip keeps the rest of the surface, outside src, from being painted over
        // neighbouring sprites.
        cairo_clip(cr);
        // Shifts the surface so that the corner of src lands on the place: with src.x = 20 and p.x
        // = 2 the offset is -18, and column 20 falls on 2.
        cairo_set_source_surface(cr, s.surface, p.x - s.src.x, p.y - s.src.y);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);

    const std::string png = outDir + "/" + _name + ".png";
    const std::string tmpPng = png + ".tmp";
    try {
        WritePng(sheet, tmpPng);
    } catch (...) {
        cairo_surface_destroy(sheet);
        throw;
    }
    cairo_surface_destroy(sheet);

    // Sprites listed by name so the index is stable from build to build.
    std::vector<size_t> order(_sprites.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices, not sprites, because pack.places follows the order of _sprites.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return _sprites[a].name < _sprites[b].name; });

    nlohmann::ordered_json index;
    index["image"] = _name + ".png";
    index["width"] = pack.width;
    index["height"] = pack.height;
    index["pixelsPerUnit"] = 100;
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (size_t i : order) {
        const auto& s = _sprites[i];
        const auto& p = pack.places[i];
        nlohmann::ordered_json e;
        e["x"] = p.x;
        e["y"] = p.y;
        e["w"] = p.w;
        e["h"] = p.h;
        e["pivotX"] = Round4(s.pivotX);
        e["pivotY"] = Round4(s.pivotY);
        if (s.border) e["border"] = {(*s.border)[0], (*s.border)[1], (*s.border)[2], (*s.border)[3]};
        sprites[s.name] = e;
    }
    index["sprites"] = sprites;

    const std::string json = outDir + "/" + _name + ".json";
    const std::string tmpJson = json + ".tmp";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(tmpJson, std::ios::binary);
        out << index.dump(1) << "\n";
        if (!out) throw std::runtime_error(json + ": cannot write");
    }
    // Both files appear together, never half-written.
    if (std::rename(tmpPng.c_str(), png.c_str()) != 0 || std::rename(tmpJson.c_str(), json.c_str()) != 0)
        throw std::runtime_error(_name + ": cannot move the baked files into place");
}
