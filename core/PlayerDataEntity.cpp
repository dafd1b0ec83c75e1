#include "core/PlayerDataEntity.h"

#include "core/RecordCodec.h"

PlayerDataEntity::PlayerDataEntity(const std::string& line) {
    UserName = "";
    BGMVolume = 1;
    SEVolume = 1;
    ViewScenes = "";

    const std::vector<std::string> datas = RecordCodec::Split(line);
    ResetDataIndex();
    Exp = RecordCodec::ParseInt(GetStrWithIncrementDataIndex(datas));
    Stamina = RecordCodec::ParseFloat(GetStrWithIncrementDataIndex(datas));
    Coin = RecordCodec::ParseInt(GetStrWithIncrementDataIndex(datas));
    Diamond = RecordCodec::ParseInt(GetStrWithIncrementDataIndex(datas));
    UserName = GetStrWithIncrementDataIndex(datas);
    LastLoginDate = GetStrWithIncrementDataIndex(datas);
    BGMVolume = RecordCodec::ParseFloat(GetStrWithIncrementDataIndex(datas), 1);
    SEVolume = RecordCodec::ParseFloat(GetStrWithIncrementDataIndex(datas), 1);
    ViewScenes = GetStrWithIncrementDataIndex(datas);
    BokinbakoTime = GetStrWithIncrementDataIndex(datas);
    TutorialFlag = RecordCodec::ParseInt(GetStrWithIncrementDataIndex(datas));
    AdGachaTime = GetStrWithIncrementDataIndex(datas);
}

std::string PlayerDataEntity::ToString() const {
    return RecordCodec::Join({
        RecordCodec::FormatInt(Exp),
        RecordCodec::FormatFloat(Stamina),
        RecordCodec::FormatInt(Coin),
        RecordCodec::FormatInt(Diamond),
        UserName,
        LastLoginDate,
        RecordCodec::FormatFloat(BGMVolume),
        RecordCodec::FormatFloat(SEVolume),
        ViewScenes,
        BokinbakoTime,
        RecordCodec::FormatInt(TutorialFlag),
        AdGachaTime,
    });
}

std::vector<std::string> PlayerDataEntity::GetTodayViewScene() const {
    if (ViewScenes.empty()) return {};
    return RecordCodec::Split(ViewScenes, '/');
}
