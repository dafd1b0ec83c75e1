/*
 * Keeps a JSON tree and answers typed lookups in it. The typed readers share one private walk and
 * return the caller's default when the value is absent or has another JSON type. Set walks the
 * same way but creates the levels it lacks, so later reads see the new value.
 */
#pragma once
// Deployment values read from the settings file: language, ad unit ids, links,
// contact address, endpoints, fault injection, debug controls. Keys are dotted
// paths into the file's JSON object ("ads.rewardedUnitId").
#include <nlohmann/json.hpp>

#include <string>

class Settings {
public:
    Settings() : data_(nlohmann::json::object()) {}
    explicit Settings(nlohmann::json data) : data_(std::move(data)) {}

    // A key holding JSON null counts as present, though the typed readers still give their default
    // for it.
    bool Has(const std::string& path) const { return Find(path) != nullptr; }
    std::string String(const std::string& path, const std::string& def = "") const {
        const auto* v = Find(path);
        return v && v->is_string() ? v->get<std::string>() : def;
    }
    int Int(const std::string& path, int def = 0) const {
        const auto* v = Find(path);
        // A number written with a fraction, such as 2.0, is not an integer here and gives def.
        return v && v->is_number_integer() ? v->get<int>() : def;
    }
    double Double(const std::string& path, double def = 0) const {
        const auto* v = Find(path);
        // Integers pass too, so 3 reads as 3.0.
        return v && v->is_number() ? v->get<double>() : def;
    }
    bool Bool(const std::string& path, bool def = false) const {
        const auto* v = Find(path);
        return v && v->is_boolean() ? v->get<bool>() : def;
    }
    // Sets a value (the command line overrides the file this way).
    void Set(const std::string& path, nlohmann::json value) {
        nlohmann::json* cur = &data_;
        size_t start = 0;
        for (;;) {
            size_t dot = path.find('.', start);
            std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            // Replaces a scalar, array or null in the way, dropping its old value, because
            // indexing by key needs an object.
            if (!cur->is_object()) *cur = nlohmann::json::object();
            if (dot == std::string::npos) {
                (*cur)[key] = std::move(value);
                return;
            }
            // A missing key is inserted as null, which the next round turns into an object.
            cur = &(*cur)[key];
            start = dot + 1;
        }
    }
    const nlohmann::json& Data() const { return data_; }

private:
    // The pointer leads into data_, so use it before the next Set.
    const nlohmann::json* Find(const std::string& path) const {
        const nlohmann::json* cur = &data_;
        size_t start = 0;
        for (;;) {
            size_t dot = path.find('.', start);
            // For "ads.rewardedUnitId" the dot is at 3: the key is "ads" and the next round starts
            // at 4.
            std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!cur->is_object()) return nullptr;
            auto it = cur->find(key);
            if (it == cur->end()) return nullptr;
            cur = &*it;
            if (dot == std::string::npos) return cur;
            start = dot + 1;
        }
    }
    nlohmann::json data_;
};
