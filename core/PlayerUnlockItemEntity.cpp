/*
 * Converts an unlocked item to and from a line of id and unlock time, or stamps a new unlock with
 * the current time.
 */
#include "core/PlayerUnlockItemEntity.h"

#include "core/RecordCodec.h"
#include "core/TimeUtil.h"

PlayerUnlockItemEntity::PlayerUnlockItemEntity(const std::string& line) {
    const std::vector<std::string> datas = RecordCodec::Split(line);
    Id = RecordCodec::ParseInt(GetStr(0, datas));
    LastArrivedAt = RecordCodec::ParseDouble(GetStr(1, datas));
}

PlayerUnlockItemEntity::PlayerUnlockItemEntity(int itemId) {
    Id = itemId;
    LastArrivedAt = TimeUtil::GetNow();
}

std::string PlayerUnlockItemEntity::Problems(const std::string& line) {
    using K = RecordCodec::NumberKind;
    return RecordCodec::CheckPieces(line, {{0, K::Int}, {1, K::Double}});
}

std::string PlayerUnlockItemEntity::ToString() const {
    // FormatDouble adds digits when needed, so the time reads back as exactly the same value.
    return RecordCodec::Join({RecordCodec::FormatInt(Id), RecordCodec::FormatDouble(LastArrivedAt)});
}
