#include "standins/AdCommands.h"

#include "engine/ScriptRunner.h"
#include "standins/HouseAdNetwork.h"

namespace standins {

void AddAdCommands(engine::ScriptRunner& runner, HouseAdNetwork& network) {
    // The handler keeps a reference to network, which must therefore live as long as the command
    // can run.
    runner.AddCommand("ad", 1, 1, [&network](const std::vector<std::string>& a) -> std::string {
        const std::string& what = a[0];
        if (what == "reward") {
            network.SetNextAnswer(HouseAdNetwork::Answer::Reward);
        } else if (what == "close") {
            network.SetNextAnswer(HouseAdNetwork::Answer::Close);
        } else if (what == "fail") {
            network.SetNextAnswer(HouseAdNetwork::Answer::Fail);
        } else if (what == "none") {
            network.SetNoFill(true);
        } else {
            return "expected ad reward, close, fail or none, found \"" + what + "\"";
        }
        return "";
    });
}

}  // namespace standins
