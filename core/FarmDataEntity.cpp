/*
 * Turns a saved farm line into fields and back. The constructor takes the fields by a running
 * index, so the order of its reads must match the order in which ToString joins them.
 */
#include "core/FarmDataEntity.h"

#include "core/RecordCodec.h"
#include "platform/Log.h"

FarmDataEntity::FarmDataEntity(const std::string& line) {
    const std::vector<std::string> datas = RecordCodec::Split(line);
    ResetDataIndex();
    StartFarmTime = GetStrWithIncrementDataIndex(datas);
    FarmType = GetStrWithIncrementDataIndex(datas);
    FarmState = GetStrWithIncrementDataIndex(datas);
    QuestType = GetStrWithIncrementDataIndex(datas);
    QuestList = GetStrWithIncrementDataIndex(datas);
    if (QuestList.empty()) QuestList = DefaultQuestList;

    Log::Info("FarmType" + FarmType);
    Log::Info("FarmState" + FarmState);
    Log::Info("QuestType" + QuestType);
}

std::string FarmDataEntity::ToString() const {
    return RecordCodec::Join({StartFarmTime, FarmType, FarmState, QuestType, QuestList});
}
