/*
 * Draws two kinds of debug picture with cairo and saves them with cairo's own PNG writer. For
 * dressed characters, the frame and item JSON files are loaded first; each outfit string is then
 * resolved into SVG paths grouped by slot, and the slots are painted in the frame's draw order
 * into one grid cell. The other picture tiles finished PNG files, shrunk where needed, over a
 * checkerboard. Both compute their grid from the number of entries and throw when an input cannot
 * be used or the result cannot be saved.
 */
#include "Preview.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "SvgSource.h"
#include "Thumbnails.h"

namespace {

// A file that opens but holds malformed JSON also ends in an exception, thrown by the parser
// itself.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open");
    return nlohmann::json::parse(in);
}

// The character's sprite slot for a piece (same table as the game's renderer).
std::string SlotFor(const std::string& costumeType, const std::string& part) {
    // Special and Onepiece reuse the slot names of Tops, so their main and side pieces take the
    // same places in the draw order. Being static, the table is built on the first call only.
    static const std::map<std::string, std::map<std::string, std::string>> table = {
        {"Tops",
         {{"Main", "_tops"},
          {"Left1", "_tops_L1"},
          {"Left2", "_tops_L2"},
          {"Right1", "_tops_R1"},
          {"Right2", "_tops_R2"}}},
        {"Bottoms", {{"Main", "_bottoms"}, {"Left1", "_bottoms_L1"}, {"Right1", "_bottoms_R1"}}},
        {"SocksShoes", {{"Left", "_shoesL"}, {"Right", "_shoesR"}}},
        {"Accessory", {{"Top", "_accesoryT"}, {"Body", "_accesoryB"}}},
        {"Bracelet", {{"Left", "_braceletLeft"}, {"Right", "_braceletRight"}}},
        {"Special",
         {{"Main", "_tops"},
          {"Left1", "_tops_L1"},
          {"Left2", "_tops_L2"},
          {"Right1", "_tops_R1"},
          {"Right2", "_tops_R2"},
          {"Back", "_topBack"},
          {"B_Left", "_bottoms_L1_sp"},
          {"B_Right", "_bottoms_R1_sp"}}},
        {"Onepiece",
         {{"Main", "_tops"},
          {"Left1", "_tops_L1"},
          {"Left2", "_tops_L2"},
          {"Right1", "_tops_R1"},
          {"Right2", "_tops_R2"}}},
    };
    // An unknown costume type, or a part its type does not list, falls back to "_tops" instead of
    // raising an error.
    auto t = table.find(costumeType);
    if (t == table.end()) return "_tops";
    auto p = t->second.find(part);
    return p == t->second.end() ? "_tops" : p->second;
}

// These use the same syntax as outfits passed in by the caller, so each item named here must exist
// in items.json or the default preview throws.
const std::vector<std::string> kDefaultOutfits = {
    "kitune:ONE3_00001,SS_00016",
    "inu:T1_00002,BTM1_00001,SS_00001,ACT_00002,BRB_L00001",
    "kuma:T3_00004,BTM2_00004,SS_00003,ACT_00004,BRB_D00003",
    "neko:SP_00002,SS_00002,ACB_R00003",
    "usagi:SP_00004,SS_00004,ACT_00004",
    "kitune:T2_00004,BTM2_00003,SS_00003,ACB_L00003",
    "inu:ONE2_00002,ACT_00003,ACB_R00002,SS_00016",
    "kuma:SP_00001,SS_00016,ACT_00001",
    "neko:T3_00003,BTM1_00003,SS_00003,BRB_R00003",
    "usagi:ONE1_00002,ACT_00001,BRB_D00002,SS_00002",
};

}  // namespace

void RenderPreview(const std::string& artDir, const std::string& outFile, const std::vector<std::string>& outfitsIn,
                   double scale) {
    const auto frame = ReadJson(artDir + "/chara_frame.json");
    const auto items = ReadJson(artDir + "/items.json");
    const int fw = frame.at("width"), fh = frame.at("height");
    // This list decides both layering and visibility: earlier slots are painted first and end up
    // underneath, and a slot missing from it is not drawn.
    std::vector<std::string> order = frame.at("drawOrder").get<std::vector<std::string>>();

    // Indexed once so that outfit items can be looked up by name; if a uuid occurs twice, the
    // later entry replaces the earlier one.
    std::map<std::string, nlohmann::json> byUuid;
    for (const auto& it : items) byUuid[it.at("uuid").get<std::string>()] = it;

    const auto& outfits = outfitsIn.empty() ? kDefaultOutfits : outfitsIn;
    // The built-in list stands in for an empty one, so cols is at least 1 and the division is
    // valid. Rows round up: 7 outfits in 5 columns give (7 + 4) / 5 = 2.
    const int cols = std::min<int>(5, static_cast<int>(outfits.size()));
    const int rows = (static_cast<int>(outfits.size()) + cols - 1) / cols;
    const int cw = static_cast<int>(fw * scale), ch = static_cast<int>(fh * scale);

    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cw, rows * ch);
    cairo_t* cr = cairo_create(out);
    for (int i = 0; i < static_cast<int>(outfits.size()); ++i) {
        const int cx = (i % cols) * cw, cy = (i / cols) * ch;
        cairo_rectangle(cr, cx, cy, cw, ch);
        // The parity makes neighbouring cells within a row differ in tint.
        cairo_set_source_rgb(cr, (i + i / cols) % 2 ? 0.96 : 0.91, 0.94, (i + i / cols) % 2 ? 0.90 : 0.98);
        cairo_fill(cr);

        const std::string& spec = outfits[i];
        auto colon = spec.find(':');
        if (colon == std::string::npos) throw std::runtime_error("outfit '" + spec + "' needs bodytype:UUID,...");
        const std::string body = spec.substr(0, colon);

        // slot -> pictures placed on it
        std::map<std::string, std::vector<std::string>> slots;
        // Here the piece name serves as both slot name and file suffix. The eye is added
        // separately because its slot is "Eye" while its file ends in "EyeOpen".
        for (const char* piece : {"Body", "Head", "EarLeft", "EarRight", "Tail", "HairFront", "HairBack"})
            slots[piece].push_back(artDir + "/sheets/chara_" + body + "/" + body + "_" + piece + ".svg");
        slots["Eye"].push_back(artDir + "/sheets/chara_" + body + "/" + body + "_EyeOpen.svg");

        std::string rest = spec.substr(colon + 1);
        size_t pos = 0;
        // For "A,B" the first pass takes "A" and sets pos to 2; the second finds no comma, takes
        // "B" and sets pos to 4, past the end. An empty list skips the loop and leaves the
        // character undressed, while a trailing comma yields an empty uuid that is looked up like
        // the others.
        while (pos <= rest.size() && !rest.empty()) {
            size_t comma = rest.find(',', pos);
            std::string uuid = rest.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            pos = comma == std::string::npos ? rest.size() + 1 : comma + 1;
            auto it = byUuid.find(uuid);
            if (it == byUuid.end()) throw std::runtime_error("outfit '" + spec + "': no item " + uuid);
            // The list name selects the costume folder, whereas the costume type selects the
            // slots; the two are independent fields.
            const std::string list = it->second.at("list"), type = it->second.at("costumeType");
            for (const auto& part : it->second.at("parts"))
                slots[SlotFor(type, part)].push_back(artDir + "/sheets/costume_" + list + "/" + uuid + "_" +
                                                     part.get<std::string>() + ".svg");
        }
        // Walking the draw order, not the map, sets the layering, since the map would iterate
        // alphabetically. Pictures sharing a slot are painted in the order the outfit names them.
        for (const auto& slot : order) {
            auto s = slots.find(slot);
            if (s == slots.end()) continue;
            for (const auto& file : s->second) SvgSource(file).Render(cr, cx, cy, scale);
        }
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(out, outFile.c_str());
    cairo_surface_destroy(out);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(outFile + ": " + cairo_status_to_string(st));
}

void RenderContactSheet(const std::vector<std::string>& pngs, const std::string& outFile, int cell) {
    const int n = static_cast<int>(pngs.size());
    // The lower bound of 1 keeps the divisions valid for an empty list. Seven files give 6 columns
    // and (7 + 5) / 6 = 2 rows.
    const int cols = std::max(1, std::min(n, 6));
    const int rows = (n + cols - 1) / cols;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cell, rows * cell);
    cairo_t* cr = cairo_create(out);
    for (int i = 0; i < n; ++i) {
        const int cx = (i % cols) * cell, cy = (i / cols) * cell;
        // When cell is not a multiple of 16, the last squares run over the cell's edge; a
        // neighbour to the right or below is drawn later and covers them.
        for (int y = 0; y < cell; y += 16)
            for (int x = 0; x < cell; x += 16) {
                const bool dark = ((x + y) / 16) % 2;
                cairo_rectangle(cr, cx + x, cy + y, 16, 16);
                cairo_set_source_rgb(cr, dark ? 0.85 : 0.95, dark ? 0.85 : 0.95, dark ? 0.88 : 0.97);
                cairo_fill(cr);
            }
        cairo_surface_t* img = cairo_image_surface_create_from_png(pngs[i].c_str());
        // Cairo reports a failed load through the surface's status, not a null pointer, and the
        // error surface is still destroyed.
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(img);
            throw std::runtime_error(pngs[i] + ": not a PNG");
        }
        const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        // Pictures are shrunk but not enlarged, leaving at least 4 pixels on each side. With cell
        // = 200, a 400 x 100 picture gets s = 192 / 400 = 0.48, becomes 192 x 48 and sits at
        // offset (4, 76).
        const double s = std::min(1.0, std::min(static_cast<double>(cell - 8) / w, static_cast<double>(cell - 8) / h));
        cairo_save(cr);
        // Translating before scaling keeps the centring offset in sheet pixels. The surrounding
        // save and restore stop this transform from building up across cells.
        cairo_translate(cr, cx + (cell - w * s) / 2, cy + (cell - h * s) / 2);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(img);
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(out, outFile.c_str());
    cairo_surface_destroy(out);
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(outFile + ": " + cairo_status_to_string(st));
}
