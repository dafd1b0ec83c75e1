/*
 * Loads an SVG through librsvg, reads baking hints from its root tag and renders it with cairo at
 * a chosen position and scale. The file text is used twice: librsvg parses it for drawing, and a
 * plain text search picks out the hint attributes. Size, pivot, crop flag and border are settled
 * in the constructor, so later calls only read them. Helper functions measure the visible pixels
 * of a rendered surface and merge such rectangles.
 */
#include "SvgSource.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The attribute value of name on the root <svg ...> element, if present.
std::optional<std::string> RootAttribute(const std::string& text, const std::string& name) {
    auto start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    auto end = text.find('>', start);
    if (end == std::string::npos) return std::nullopt;
    // Limiting the search to the root tag keeps an attribute of the same name on a child element
    // from being picked up.
    std::string tag = text.substr(start, end - start);
    // The leading whitespace stops name from matching the tail of a longer attribute name. Only
    // double-quoted values are recognised, and name enters the pattern unescaped.
    std::regex re("\\s" + name + "\\s*=\\s*\"([^\"]*)\"");
    std::smatch m;
    if (std::regex_search(tag, m, re)) return m[1].str();
    return std::nullopt;
}

// Reading stops at the first token that is not a number, so values must be separated by
// whitespace: "10,20" yields only 10, and the constructor then rejects the count.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    double v;
    while (in >> v) out.push_back(v);
    return out;
}

}  // namespace

SvgSource::SvgSource(const std::string& path) : _path(path) {
    auto slash = path.find_last_of('/');
    _stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // The length test leaves a file called just ".svg" with its name intact instead of an empty
    // stem.
    if (_stem.size() > 4 && _stem.substr(_stem.size() - 4) == ".svg") _stem.resize(_stem.size() - 4);

    std::string text = ReadFile(path);
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
    if (!h) {
        std::string msg = path + ": " + (err ? err->message : "not an SVG");
        if (err) g_error_free(err);
        throw std::runtime_error(msg);
    }
    _handle = h;
    gdouble w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w <= 0 || hgt <= 0)
        throw std::runtime_error(path + ": the root element needs a width and a height in pixels");
    _width = static_cast<int>(std::lround(w));
    _height = static_cast<int>(std::lround(hgt));
    // The centre is the default; a tavlo:pivot hint replaces it below.
    _pivotX = _width / 2.0;
    _pivotY = _height / 2.0;

    if (auto crop = RootAttribute(text, "tavlo:crop")) _crop = (*crop == "1" || *crop == "true");
    if (auto pivot = RootAttribute(text, "tavlo:pivot")) {
        auto n = Numbers(*pivot);
        if (n.size() != 2) throw std::runtime_error(path + ": tavlo:pivot needs two numbers");
        _pivotX = n[0];
        _pivotY = n[1];
    }
    if (auto border = RootAttribute(text, "tavlo:border")) {
        auto n = Numbers(*border);
        if (n.size() != 4) throw std::runtime_error(path + ": tavlo:border needs four numbers");
        // Fractions are cut off, not rounded: an inset of 4.9 becomes 4.
        _border = std::array<int, 4>{static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]),
                                     static_cast<int>(n[3])};
    }
}

SvgSource::~SvgSource() {
    if (_handle) g_object_unref(static_cast<RsvgHandle*>(_handle));
}

void SvgSource::Render(cairo_t* cr, double x, double y, double scale) const {
    // librsvg fits the document into this rectangle, which is how scale takes effect. A 200 x 100
    // canvas drawn at (10, 20) with scale 0.5 fills 100 x 50 pixels from that point.
    RsvgRectangle viewport{x, y, _width * scale, _height * scale};
    GError* err = nullptr;
    if (!rsvg_handle_render_document(static_cast<RsvgHandle*>(_handle), cr, &viewport, &err)) {
        std::string msg = _path + ": " + (err ? err->message : "render failed");
        if (err) g_error_free(err);
        throw std::runtime_error(msg);
    }
}

// The caller owns the returned surface and must destroy it or pass it on. The flush completes
// pending drawing so the pixels can be read directly.
cairo_surface_t* SvgSource::RenderCanvas() const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    cairo_t* cr = cairo_create(s);
    Render(cr, 0, 0, 1.0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

PixelRect VisibleBounds(cairo_surface_t* surface) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The limits start inverted so the first visible pixel sets all four; maxX still at -1 after
    // the scan means none was found.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0) {
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
                if (y < minY) minY = y;
                // Rows are visited top to bottom, so the latest hit is the lowest and needs no
                // comparison.
                maxY = y;
            }
        }
    }
    if (maxX < 0) return {};
    // Both limits are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Empty rectangles are skipped, so a default one can start a running union without pulling it
// towards (0, 0). {2, 3, 4, 5} with {10, 1, 2, 2} gives {2, 1, 10, 7}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
