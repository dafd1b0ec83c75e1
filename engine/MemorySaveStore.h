/*
 * Keeps save values in a map from key to a variant, so each entry has the one type it was last
 * stored with. The typed getters share Get, which answers only when the asked type is the stored
 * one. Setters take effect at once: a batch only counts depth and commits, and neither delays nor
 * undoes a change. Health is whatever was last set and does not depend on the values.
 */
#pragma once
#include "platform/SaveStore.h"

#include <map>
#include <utility>
#include <variant>

namespace engine {
// A save store held in memory: tests, and the fallback when no file can be used.
class MemorySaveStore : public ISaveStore {
public:
    using Value = std::variant<std::string, std::vector<std::string>, int, double, bool>;

    std::optional<std::string> GetText(const std::string& key) override { return Get<std::string>(key); }
    std::optional<std::vector<std::string>> GetTextList(const std::string& key) override {
        return Get<std::vector<std::string>>(key);
    }
    std::optional<int> GetInt(const std::string& key) override { return Get<int>(key); }
    std::optional<double> GetDouble(const std::string& key) override { return Get<double>(key); }
    std::optional<bool> GetBool(const std::string& key) override { return Get<bool>(key); }

    // Replaces the type along with the value: after SetInt on a key that held text, GetText finds
    // nothing.
    void SetText(const std::string& key, const std::string& v) override { values_[key] = v; }
    void SetTextList(const std::string& key, const std::vector<std::string>& v) override { values_[key] = v; }
    void SetInt(const std::string& key, int v) override { values_[key] = v; }
    void SetDouble(const std::string& key, double v) override { values_[key] = v; }
    void SetBool(const std::string& key, bool v) override { values_[key] = v; }

    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    // The keys come out sorted, because std::map iterates in key order.
    std::vector<std::string> Keys() override {
        std::vector<std::string> keys;
        for (auto& [k, v] : values_) keys.push_back(k);
        return keys;
    }
    void BeginBatch() override { ++batchDepth_; }
    void CommitBatch() override {
        // Depth never drops below zero. Two begins followed by two commits add one to commits_, at
        // the outer commit; a commit without a begin adds one as well.
        if (batchDepth_ > 0) --batchDepth_;
        if (batchDepth_ == 0) ++commits_;
    }
    SaveHealth Health() override { return health_; }
    SaveHealth RetrySaving() override { return health_; }
    // Why nothing reaches a disk (the fallback when no save file can be used),
    // or, in tests, a device whose saving fails or works again.
    void SetHealth(SaveHealth health) { health_ = std::move(health); }
    int Commits() const { return commits_; }
    int BatchDepth() const { return batchDepth_; }

private:
    template <class T>
    std::optional<T> Get(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        // get_if gives null for another type and nothing is converted: a stored int 5 is not found
        // by GetDouble.
        if (auto* p = std::get_if<T>(&it->second)) return *p;
        return std::nullopt;
    }
    std::map<std::string, Value> values_;
    int batchDepth_ = 0;
    int commits_ = 0;
    SaveHealth health_;
};
}  // namespace engine
