#pragma once
// The money trial: a thousand purchases with paid diamonds under each way the
// backend can let the game down, and after each the backend's word checked
// against the goods the player holds. A purchase grants one good in the same
// save batch that settles its spend, as every shop of the game does.
#include "engine/Engine.h"
#include "standins/LocalGameBackend.h"
#include "tests/support/TestPlatform.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace trial {

enum class Mode { FailEveryOther, SlowWithRepeatedTaps, AnswersLost, Killed };

// Every mode with the words the figures are printed under.
struct ModeCase {
    const char* name;
    Mode mode;
};
const std::vector<ModeCase>& PurchaseTrialModes();

struct Figures {
    int tried = 0, accepted = 0, refused = 0, failed = 0;
    long long lost = 0, doubled = 0, freeGoods = 0;
    int kills = 0;
};
// One line: "NAME tried N accepted N ... kills N".
std::string FormatFigures(const char* name, const Figures& f);

class PurchaseTrial {
public:
    explicit PurchaseTrial(Mode mode);
    Figures Run(int purchases);
    bool PendingLeft() const { return pendingLeft_; }
    bool SumMatches() const { return sumMatches_; }

private:
    void Launch();

    Mode mode_;
    TestPlatform tp_;
    TempDir dir_;
    engine::Engine engine_;
    std::unique_ptr<standins::LocalGameBackend> backend_;
    long long granted_ = 0;
    std::set<std::string> ids_;
    bool pendingLeft_ = false;
    bool sumMatches_ = false;
};

}  // namespace trial
