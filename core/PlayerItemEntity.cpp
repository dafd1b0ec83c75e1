/*
 * Reads and writes an owned item as a line of id and count; the constructor, Problems and ToString
 * must keep the same piece order.
 */
#include "core/PlayerItemEntity.h"

#include "core/RecordCodec.h"

PlayerItemEntity::PlayerItemEntity(const std::string& line) {
    const std::vector<std::string> datas = RecordCodec::Split(line);
    Id = RecordCodec::ParseInt(GetStr(0, datas));
    // "5,-3" loads as Id 5 with Count 0.
    Count = RecordCodec::ParseCount(GetStr(1, datas));
}

std::string PlayerItemEntity::Problems(const std::string& line) {
    using K = RecordCodec::NumberKind;
    return RecordCodec::CheckPieces(line, {{0, K::Int}, {1, K::Count}});
}

std::string PlayerItemEntity::ToString() const {
    return RecordCodec::Join({RecordCodec::FormatInt(Id), RecordCodec::FormatInt(Count)});
}
