#pragma once
// Base of every save record and master row. A save record is one line of text:
// its fields joined by ",", read back through a cursor that yields "" for a
// missing piece. The number rules live in RecordCodec.h.
#include <string>
#include <vector>

class Entity {
public:
    int Id = 0;

    Entity() = default;
    virtual ~Entity() = default;
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;

    // The record's line. Records override it; a plain row writes its Id.
    virtual std::string ToString() const { return std::to_string(Id); }

    // datas[index], or "" when index is past the end (or negative).
    static std::string GetStr(int index, const std::vector<std::string>& datas) {
        if (index < 0 || index >= static_cast<int>(datas.size())) return "";
        return datas[static_cast<size_t>(index)];
    }
    // The piece under the cursor, then advances the cursor.
    std::string GetStrWithIncrementDataIndex(const std::vector<std::string>& datas) {
        return GetStr(_dataIndex++, datas);
    }
    void ResetDataIndex() { _dataIndex = 0; }

private:
    int _dataIndex = 0;
};

// Records that are owned per item ("player_items", "player_unlockitem").
class PlayerBaseEntity : public Entity {};
