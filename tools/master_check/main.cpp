// master_check: checks the master data folder (one JSON file per table) the way
// the game checks its asset, prints "OK" or every error, and exits 1 on errors.
// With --bundle FILE it also writes the joined "GameMaster" asset when the data
// is valid (the build uses this to produce the shipped asset). With --art DIR it
// also checks that every sprite and picture the tables name is in the baked art.
#include "core/MasterDataLoader.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Every *.json file of the folder, keyed by table name (the file name without ".json").
bool ReadTables(const fs::path& dir, std::map<std::string, std::string>& tables, std::vector<std::string>& errors) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back("master data: " + dir.string() + " is not a folder");
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) {
            errors.push_back("table " + entry.path().stem().string() + ": file " + entry.path().filename().string() +
                             " cannot be read");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        tables[entry.path().stem().string()] = text.str();
    }
    if (ec) errors.push_back("master data: " + dir.string() + " cannot be listed: " + ec.message());
    return true;
}

// Pictures the game loads by a fixed address.
const std::vector<std::string> kFixedPictures = {
    "cloth",  "heart",   "diamond", "mugi",    "tomato",   "cone",    "ichigo",   "kabocha",      "N_Back",
    "R_Back", "SR_Back", "PN_Back", "PR_Back", "PSR_Back", "stamina", "cardcoin", "diamond_high", "item1"};

// Sprite names of each baked sheet (<art>/<sheet>.json, "sprites" keyed by name), read once.
class ArtIndex {
public:
    explicit ArtIndex(fs::path dir) : dir_(std::move(dir)) {}
    // nullptr when the sheet is not there.
    const nlohmann::json* Sheet(const std::string& name) {
        auto it = sheets_.find(name);
        if (it != sheets_.end()) return it->second.is_object() ? &it->second : nullptr;
        nlohmann::json sheet;
        std::ifstream in(dir_ / (name + ".json"), std::ios::binary);
        if (in) {
            sheet = nlohmann::json::parse(in, nullptr, false);
            if (sheet.is_discarded() || !sheet.is_object() || !sheet.contains("sprites")) sheet = nullptr;
        }
        auto& slot = sheets_[name] = sheet.is_object() ? sheet["sprites"] : nlohmann::json();
        return slot.is_object() ? &slot : nullptr;
    }
    bool Picture(const std::string& name) const {
        std::error_code ec;
        return fs::is_regular_file(dir_ / (name + ".png"), ec);
    }

private:
    fs::path dir_;
    std::map<std::string, nlohmann::json> sheets_;
};

void CheckSprite(ArtIndex& art, const std::string& table, size_t row, const std::string& baseField,
                 const std::string& base, const std::string& nameField, const std::string& name,
                 std::vector<std::string>& errors) {
    const std::string at = "table " + table + ", row " + std::to_string(row) + ", field ";
    const nlohmann::json* sheet = art.Sheet(base);
    if (!sheet) {
        errors.push_back(at + baseField + ": the art has no sheet \"" + base + "\"");
        return;
    }
    if (!sheet->contains(name)) errors.push_back(at + nameField + ": \"" + name + "\" is not in sheet " + base);
}

// Every sprite the costume and body rows name, the item pictures and the fixed pictures.
void CheckArt(const GameMaster& m, const fs::path& dir, std::vector<std::string>& errors) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back("art: " + dir.string() + " is not a folder");
        return;
    }
    ArtIndex art(dir);
    const std::vector<std::pair<std::string, const std::vector<CostumeEntity>*>> lists = {
        {"Tops3", &m.Tops3},
        {"Tops2", &m.Tops2},
        {"Tops1", &m.Tops1},
        {"Bottoms2", &m.Bottoms2},
        {"Bottoms1", &m.Bottoms1},
        {"OnePiece3", &m.OnePiece3},
        {"OnePiece2", &m.OnePiece2},
        {"OnePiece1", &m.OnePiece1},
        {"Special", &m.Special},
        {"SocksShoes", &m.SocksShoes},
        {"AccessoryLeft", &m.AccessoryLeft},
        {"AccessoryRight", &m.AccessoryRight},
        {"AccessoryTop", &m.AccessoryTop},
        {"BraceletLeft", &m.BraceletLeft},
        {"BraceletRight", &m.BraceletRight},
        {"BraceletDouble", &m.BraceletDouble}};
    for (const auto& [table, rows] : lists) {
        for (size_t i = 0; i < rows->size(); ++i) {
            const CostumeEntity& r = (*rows)[i];
            CheckSprite(art, table, i, "SpriteBase", r.SpriteBase, "SpriteName", r.SpriteName, errors);
            CheckSprite(art, table, i, "ThumbBase", r.ThumbBase, "ThumbName", r.ThumbName, errors);
        }
    }
    for (size_t i = 0; i < m.BodyList.size(); ++i) {
        const Charabodyentitiy& r = m.BodyList[i];
        CheckSprite(art, "BodyList", i, "SpriteBase", r.SpriteBase, "SpriteName", r.SpriteName, errors);
    }
    for (size_t i = 0; i < m.ItemList.size(); ++i) {
        const std::string& icon = m.ItemList[i].IconName;
        if (!art.Picture(icon))
            errors.push_back("table ItemList, row " + std::to_string(i) +
                             ", field IconName: the art has no picture \"" + icon + "\"");
    }
    for (const std::string& picture : kFixedPictures)
        if (!art.Picture(picture)) errors.push_back("art: the picture \"" + picture + "\" is missing");
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Write beside the target and rename, so a half-written asset never replaces a good one.
    const fs::path tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    fs::rename(tmp, path, ec);
    return !ec;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks the Tavlo master data (one JSON file per table)."};
    std::string folder;
    std::string bundle;
    std::string artDir;
    app.add_option("folder", folder, "folder of the table files, e.g. assets/master")->required();
    app.add_option("--bundle", bundle, "write the joined GameMaster asset to this file when the data is valid");
    app.add_option("--art", artDir, "also check the sprites and pictures against this baked art folder");
    CLI11_PARSE(app, argc, argv);

    std::map<std::string, std::string> tables;
    std::vector<std::string> errors;
    if (ReadTables(folder, tables, errors)) {
        MasterLoadResult result = MasterDataLoader::LoadTables(tables);
        errors.insert(errors.end(), result.Errors.begin(), result.Errors.end());
        if (result.Ok() && !artDir.empty()) CheckArt(*result.Master, artDir, errors);
    }
    if (!errors.empty()) {
        for (const std::string& e : errors) std::cout << e << "\n";
        std::cout << errors.size() << (errors.size() == 1 ? " error" : " errors") << " in " << folder << "\n";
        return 1;
    }
    if (!bundle.empty()) {
        std::vector<std::string> joinErrors;
        const std::string text = MasterDataLoader::Bundle(tables, joinErrors);
        if (!joinErrors.empty() || !WriteFile(bundle, text)) {
            std::cout << "master data: cannot write " << bundle << "\n";
            return 1;
        }
    }
    std::cout << "OK\n";
    return 0;
}
