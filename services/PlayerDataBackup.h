#pragma once
// The launch's cloud backup: one "PLAYERDATA" object per installation UUID in
// the data store, holding rank, cloth, diamonds and the owned costume items.
// CommonCore sends it one second after its first frame; an instance sends at
// most once. A stored backup is overwritten only when the current rank is at
// least its rank, so a fresh start on a known id never replaces more progress.
// A query error skips the backup for this launch. Main thread only.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "services/PlayDataPack.h"

#include <string>
#include <vector>

class CostumeParts;
class DataStoreObject;

class PlayerDataBackup : public Component {
public:
    static inline Ref<PlayerDataBackup> main;

    static constexpr const char* CLASS_NAME = "PLAYERDATA";
    static constexpr const char* USERUUID = "01_USERUUID";
    static constexpr const char* USERRANK = "02_USERRANK";
    static constexpr const char* PAPER = "03_PAPER";
    static constexpr const char* DIAMOND = "04_DIAMOND";
    static constexpr const char* COSTUME = "05_COSTUME";
    static constexpr const char* DEVICETYPE = "06_DEVICETYPE";
    // The device type this build reports.
    static constexpr const char* DEVICE_TYPE = "Android";

    PlayDataPack _mydatapack;
    bool _isBackup = false;

    void Awake() override;

    void SendBackUpData();

    static std::string GetUUID();
    static int GetUserRank();
    static int GetPaper();
    static int GetDiamond();
    static std::string GetDeviceType() { return DEVICE_TYPE; }
    static std::string GetUnlockCostume();
    static std::string GetHaveItemAndCount(const std::vector<CostumeParts>& _parts);

    // The answer of the query for this installation's backup.
    void OnFound(const std::vector<DataStoreObject>& objects);

private:
    void WritePack(DataStoreObject& object) const;
    bool sending_ = false;
};
