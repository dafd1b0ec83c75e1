// The money trial's figures outside the test suite: purchases with paid
// diamonds under each backend fault, with tried, accepted, refused, lost,
// doubled and free goods per mode (lost, doubled and free goods must be 0).
// usage: tavlo_purchase_trial [--purchases N]
#include "tests/services/trial/PurchaseTrial.h"

#include <CLI/CLI.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"The money trial: purchases with paid diamonds under each backend fault"};
    int purchases = 1000;
    app.add_option("--purchases", purchases, "purchases per mode")->check(CLI::Range(1, 100000));
    CLI11_PARSE(app, argc, argv);

    bool sound = true;
    for (const trial::ModeCase& c : trial::PurchaseTrialModes()) {
        trial::PurchaseTrial run(c.mode);
        const trial::Figures f = run.Run(purchases);
        const bool settled = !run.PendingLeft() && run.SumMatches();
        std::printf("%s%s\n", trial::FormatFigures(c.name, f).c_str(),
                    settled ? "" : " (the backend's changes do not add up or a change is left pending)");
        std::fflush(stdout);
        sound = sound && settled && f.lost == 0 && f.doubled == 0 && f.freeGoods == 0;
    }
    return sound ? 0 : 1;
}
