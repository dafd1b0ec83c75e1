#include "core/PlayerItemEntity.h"

#include "core/RecordCodec.h"

PlayerItemEntity::PlayerItemEntity(const std::string& line) {
    const std::vector<std::string> datas = RecordCodec::Split(line);
    Id = RecordCodec::ParseInt(GetStr(0, datas));
    Count = RecordCodec::ParseInt(GetStr(1, datas));
}

std::string PlayerItemEntity::ToString() const {
    return RecordCodec::Join({RecordCodec::FormatInt(Id), RecordCodec::FormatInt(Count)});
}
