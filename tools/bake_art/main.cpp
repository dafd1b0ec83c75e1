// bake_art: turns the SVG sources under assets/art into PNG sheets with a JSON
// index. The build runs one command per sheet or picture:
//   bake_art sheet  --name NAME --out DIR a.svg b.svg ...   one sheet, sprite = file name
//   bake_art single --out DIR picture.svg                   one picture as its own sheet
//   bake_art thumbs --name NAME --size PX --out DIR pieces  thumbnails of a costume list
//   bake_art small --name NAME --height PX --out DIR a.svg ...  small copies of whole pictures, one sheet
//   bake_art manifest --out DIR NAME ...                    index of every baked address
//   bake_art --preview out.png [--art DIR] [--outfit body:UUID,...]  dressed characters (debug)
//   bake_art contact --out out.png [--cell PX] a.png b.png ...   baked pictures side by side (debug)
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "Icon.h"
#include "Preview.h"
#include "SheetBaker.h"
#include "SvgSource.h"
#include "Thumbnails.h"

#ifndef TAVLO_ART_SOURCE_DIR
#define TAVLO_ART_SOURCE_DIR "assets/art"
#endif

#ifdef __SANITIZE_ADDRESS__
// For the leak checker of the sanitizer build, in this program only: librsvg
// lays text out with pango, whose font map keeps fontconfig's configuration
// and the patterns it matched until the process ends and never hands them
// back. The baker itself never calls fontconfig, so only those are left out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

int main(int argc, char** argv) {
    CLI::App app{"Bakes Tavlo's SVG art into sprite sheets"};
    app.require_subcommand(0, 1);

    std::string previewOut, artDir = TAVLO_ART_SOURCE_DIR;
    std::vector<std::string> outfits;
    double previewScale = 0.5;
    app.add_option("--preview", previewOut, "write a contact sheet of dressed characters to this PNG");
    app.add_option("--art", artDir, "art source folder for --preview");
    app.add_option("--outfit", outfits, "bodytype:UUID,UUID,... (repeatable) for --preview");
    app.add_option("--scale", previewScale, "scale of each character in --preview");

    std::string name, outDir;
    std::vector<std::string> files;
    int thumbSize = 256;

    auto* sheet = app.add_subcommand("sheet", "bake pictures into one sheet");
    sheet->add_option("--name", name)->required();
    sheet->add_option("--out", outDir)->required();
    sheet->add_option("files", files)->required();

    std::string singleFile;
    auto* single = app.add_subcommand("single", "bake one picture as its own sheet");
    single->add_option("--out", outDir)->required();
    single->add_option("file", singleFile)->required();

    auto* thumbs = app.add_subcommand("thumbs", "bake the thumbnails of one costume list");
    thumbs->add_option("--name", name)->required();
    thumbs->add_option("--out", outDir)->required();
    thumbs->add_option("--size", thumbSize)->check(CLI::Range(16, 1024));
    thumbs->add_option("files", files)->required();

    int smallHeight = 224;
    auto* small = app.add_subcommand("small", "bake small copies of whole pictures into one sheet");
    small->add_option("--name", name)->required();
    small->add_option("--out", outDir)->required();
    small->add_option("--height", smallHeight)->check(CLI::Range(16, 1024));
    small->add_option("files", files)->required();

    std::vector<std::string> names;
    auto* manifest = app.add_subcommand("manifest", "write the index of all baked addresses");
    manifest->add_option("--out", outDir)->required();
    manifest->add_option("names", names)->required();

    std::string contactOut;
    int cell = 256;
    auto* contact = app.add_subcommand("contact", "tile baked PNGs into one picture to look at");
    contact->add_option("--out", contactOut)->required();
    contact->add_option("--cell", cell)->check(CLI::Range(32, 2048));
    contact->add_option("files", files)->required();

    std::string iconOut;
    int iconSize = 256;
    auto* icon = app.add_subcommand("icon", "draw the desktop icon from the character pieces");
    icon->add_option("--out", iconOut)->required();
    icon->add_option("--size", iconSize)->check(CLI::Range(16, 1024));
    icon->add_option("--art", artDir, "art source folder");

    CLI11_PARSE(app, argc, argv);

    try {
        if (!outDir.empty()) std::filesystem::create_directories(outDir);
        if (*sheet) {
            SheetBaker baker(name);
            for (const auto& f : files) baker.AddSvg(SvgSource(f));
            baker.Write(outDir);
        } else if (*single) {
            SvgSource svg(singleFile);
            SheetBaker baker(svg.Stem(), true);
            baker.AddSvg(svg);
            baker.Write(outDir);
        } else if (*thumbs) {
            BakeThumbnails(name, files, thumbSize, outDir);
        } else if (*small) {
            BakeSmallPictures(name, files, smallHeight, outDir);
        } else if (*manifest) {
            nlohmann::ordered_json m;
            std::sort(names.begin(), names.end());
            for (const auto& n : names) {
                if (!std::filesystem::exists(outDir + "/" + n + ".json")) throw std::runtime_error(n + ": not baked");
                m[n] = n + ".json";
            }
            std::ofstream out(outDir + "/art_index.json");
            out << m.dump(1) << "\n";
            if (!out) throw std::runtime_error(outDir + "/art_index.json: cannot write");
        } else if (*icon) {
            RenderIcon(artDir, iconOut, iconSize);
        } else if (*contact) {
            RenderContactSheet(files, contactOut, cell);
        } else if (!previewOut.empty()) {
            RenderPreview(artDir, previewOut, outfits, previewScale);
        } else {
            std::cerr << app.help();
            return 2;
        }
    } catch (const std::exception& e) {
        std::cerr << "bake_art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
