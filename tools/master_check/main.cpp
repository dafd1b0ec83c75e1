// master_check: checks the master data folder (one JSON file per table) the way
// the game checks its asset, prints "OK" or every error, and exits 1 on errors.
// With --bundle FILE it also writes the joined "GameMaster" asset when the data
// is valid (the build uses this to produce the shipped asset).
#include "core/MasterDataLoader.h"

#include <CLI/CLI.hpp>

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
    app.add_option("folder", folder, "folder of the table files, e.g. assets/master")->required();
    app.add_option("--bundle", bundle, "write the joined GameMaster asset to this file when the data is valid");
    CLI11_PARSE(app, argc, argv);

    std::map<std::string, std::string> tables;
    std::vector<std::string> errors;
    if (ReadTables(folder, tables, errors)) {
        MasterLoadResult result = MasterDataLoader::LoadTables(tables);
        errors.insert(errors.end(), result.Errors.begin(), result.Errors.end());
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
