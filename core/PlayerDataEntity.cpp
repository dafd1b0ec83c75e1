/*
 * Turns the player record into one stored line and back. The reading constructor walks the pieces
 * with a running index, while Problems addresses the same pieces by fixed position, so the
 * constructor, ToString and the index table in Problems must agree on one field order.
 */
#include "core/PlayerDataEntity.h"

#include "core/RecordCodec.h"

PlayerDataEntity::PlayerDataEntity(const std::string& line) {
    UserName = "";
    BGMVolume = 1;
    SEVolume = 1;
    ViewScenes = "";

    // Each read below takes the next piece, so the order of these statements is the stored order;
    // swapping two of them would load existing saves into the wrong fields.
    const std::vector<std::string> datas = RecordCodec::Split(line);
    ResetDataIndex();
    Exp = RecordCodec::ParseInt(GetStrWithIncrementDataIndex(datas));
    Stamina = RecordCodec::ParseFloat(GetStrWithIncrementDataIndex(datas));
    Coin = RecordCodec::ParseCount(GetStrWithIncrementDataIndex(datas));
    Diamond = RecordCodec::ParseCount(GetStrWithIncrementDataIndex(datas));
    UserName = GetStrWithIncrementDataIndex(datas);
    LastLoginDate = GetStrWithIncrementDataIndex(datas);
    BGMVolume = RecordCodec::ParseFloat(GetStrWithIncrementDataIndex(datas), 1);
    SEVolume = RecordCodec::ParseFloat(GetStrWithIncrementDataIndex(datas), 1);
    ViewScenes = GetStrWithIncrementDataIndex(datas);
    BokinbakoTime = GetStrWithIncrementDataIndex(datas);
    TutorialFlag = RecordCodec::ParseInt(GetStrWithIncrementDataIndex(datas));
    AdGachaTime = GetStrWithIncrementDataIndex(datas);
}

// Positions count from 0 and skip the text fields: 4 and 5 are UserName and LastLoginDate, so the
// volumes sit at 6 and 7.
std::string PlayerDataEntity::Problems(const std::string& line) {
    using K = RecordCodec::NumberKind;
    return RecordCodec::CheckPieces(
        line, {{0, K::Int}, {1, K::Float}, {2, K::Count}, {3, K::Count}, {6, K::Float}, {7, K::Float}, {10, K::Int}});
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
    // Split turns an empty text into one empty piece, which would otherwise count as a viewed
    // scene.
    if (ViewScenes.empty()) return {};
    return RecordCodec::Split(ViewScenes, '/');
}
