/*
 * Collects the player's progress into _mydatapack, asks the data store for objects with this UUID
 * and, in the answer, creates one or overwrites the first. The pack is filled before the query and
 * read again in OnFound, so what gets saved is the state at the time of sending. sending_ covers
 * the wait for the answer and _isBackup the time after it; either one turns a further
 * SendBackUpData away.
 */
#include "services/PlayerDataBackup.h"

#include "core/GameManager.h"
#include "core/MasterDataService.h"
#include "core/PlayerDataService.h"
#include "costume/CostumeCore.h"
#include "core/CostumeDataType.h"
#include "core/CostumeParts.h"
#include "core/SearchType.h"
#include "platform/DataStore.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "presentation/CurrencyHeader.h"
#include "services/AccountLogin.h"

void PlayerDataBackup::Awake() { main = MakeRef(this); }

std::string PlayerDataBackup::GetUUID() { return AccountLogin::GetOriginalUUID(); }

int PlayerDataBackup::GetUserRank() { return SVC::PlayerData().GetPlayerRank(SVC::PlayerData().Main.Exp); }

int PlayerDataBackup::GetPaper() { return SVC::PlayerData().Main.Coin; }

int PlayerDataBackup::GetDiamond() {
    if (CurrencyHeader* header = CurrencyHeader::Current()) return header->TotalDiamond();
    return SVC::PlayerData().Main.Diamond;
}

// Joins the parts as "UUID^Count," with a trailing comma. Only neighbours are compared, so
// duplicates must stand next to each other to be dropped: A, A, B gives two entries, while A, B, A
// gives three. The first part of a run supplies the count.
std::string PlayerDataBackup::GetHaveItemAndCount(const std::vector<CostumeParts>& _parts) {
    std::string out;
    const std::string* last = nullptr;
    for (const CostumeParts& part : _parts) {
        if (last && *last == part.UUID) continue;
        out += part.UUID + "^" + std::to_string(part.Count) + ",";
        last = &part.UUID;
    }
    return out;
}

std::string PlayerDataBackup::GetUnlockCostume() {
    std::string out;
    CostumeCore* core = CostumeCore::Instance();
    // A "/" closes each type's section, even one without parts, so a section's position tells its
    // type.
    for (int i = 0; i < CostumeDataTypeCount; ++i) {
        const auto type = static_cast<CostumeDataType>(i);
        out += GetHaveItemAndCount(core ? core->GetCostumeParts(type, SearchType::Unlock)
                                        : SVC::MasterData().GetCostumeParts(type, SearchType::Unlock));
        out += "/";
    }
    return out;
}

void PlayerDataBackup::SendBackUpData() {
    if (_isBackup || sending_) return;
    IDataStore* store = Platform::Services().dataStore;
    if (!store) {
        Log::Warning("[SendBackUpData] no data store is installed; the backup is skipped");
        return;
    }
    _mydatapack = PlayDataPack(GetUUID(), GetUserRank(), GetPaper(), GetDiamond(), DEVICE_TYPE, GetUnlockCostume());
    _mydatapack.ViewMyData();
    sending_ = true;
    Ref<PlayerDataBackup> self = MakeRef(this);
    store->FindWhereEqual(
        CLASS_NAME, USERUUID, DataStoreValue(_mydatapack.USERUUID),
        [self](const IDataStore::Objects& objects) {
            if (PlayerDataBackup* b = self.Get()) b->OnFound(objects);
        },
        [self](const DataStoreError& error) {
            Log::Error("[SendBackUpData] Error: " + error.Report());
            // _isBackup stays false here, so another SendBackUpData call would pass the guard.
            if (PlayerDataBackup* b = self.Get()) b->sending_ = false;
        });
}

void PlayerDataBackup::WritePack(DataStoreObject& object) const {
    object.Set(USERUUID, _mydatapack.USERUUID);
    object.Set(USERRANK, _mydatapack.USERRANK);
    object.Set(PAPER, _mydatapack.PAPER);
    object.Set(DIAMOND, _mydatapack.DIAMOND);
    object.Set(DEVICETYPE, _mydatapack.DEVICETYPE);
    object.Set(COSTUME, _mydatapack.COSTUME);
}

void PlayerDataBackup::OnFound(const std::vector<DataStoreObject>& objects) {
    sending_ = false;
    IDataStore* store = Platform::Services().dataStore;
    if (objects.empty()) {
        DataStoreObject object(CLASS_NAME);
        WritePack(object);
        if (store) store->Save(object);
    } else {
        DataStoreObject object = objects.front();
        const int64_t storedRank = object.GetInt(USERRANK);
        Log::Info("ランク" + std::to_string(storedRank));
        // Equal ranks are written too, so currency and costume changes within a rank reach the
        // backup: stored 5 and current 5 saves, stored 6 and current 5 leaves the object alone.
        if (_mydatapack.USERRANK >= storedRank) {
            Log::Info("データを更新します");
            WritePack(object);
            if (store) store->Save(object);
        }
    }
    // Set even when the higher stored rank won and nothing was written: the question is settled
    // for this instance.
    _isBackup = true;
}
