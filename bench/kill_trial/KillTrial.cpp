// The kill trial: the real game, headless, buys cloth packs with paid diamonds
// draws both gachas, buys and sells a T-shirt in the collection, and plants and
// harvests a farm request in a loop, and is killed (SIGKILL) at a random moment,
// again and again. After each kill the save must pass SQLite's integrity check,
// the game is started again (it settles pending payments), and the change since
// the last check must be whole purchases only, each paid on the backend exactly
// as its goods were granted locally.
//
// usage: tavlo_kill_trial --tavlo PATH --scripts DIR --work DIR [--kills N]
//        [--seed S] [--max-delay-ms MS] [--master GameMaster.json]
// Prints the figures; exits 1 when anything was torn or lost.
#include "core/CostumeRules.h"
#include "sqlite/Database.h"
#include "sqlite/Statement.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What the loops buy (the game's master data): pack 0 gives 500 cloth for 10
// diamonds, pack 4 gives 31,500 cloth for 450, a diamond eleven-draw costs 100
// diamonds and a cloth eleven-draw 10,000 cloth; a draw hands out at most 11 prizes.
constexpr long long kPackCloth = 500, kPackPrice = 10;
constexpr long long kBigPackCloth = 31500, kBigPackPrice = 450;
constexpr long long kDiamondDrawPrice = 100, kClothDrawPrice = 10000, kPrizesPerDraw = 11;
// The sales loop buys the white T-shirt (an N item) for 2,000 cloth and sells a
// copy for its N sale value of 200.
constexpr const char* kShirt = "T1_00001";
constexpr long long kShirtPrice = 2000, kShirtSale = 200, kSalesPerPack = 15;
// The harvest loop moves the clock on by this much, past the longest request.
constexpr long long kHarvestClock = 43201;
// A harvest launch harvests within about 50 ms of its start, so its kills land
// within this many milliseconds.
constexpr int kHarvestDelayMs = 80;

// One farm request's reward (the master's FarmList, in stored order).
struct Reward {
    long long exp = 0, cloth = 0;
    bool operator==(const Reward&) const = default;
};

struct State {
    bool readable = false;
    std::string integrity;  // "ok" when the file passed
    std::string uuid;
    long long cloth = 0, freeDiamonds = 0, prizes = 0, shirts = 0, exp = 0;
    bool pending = false;
    // The farm record: planting time, the planted request ("" when none), the offers.
    std::string farmStart, quest, offers;
    bool Planted() const { return !quest.empty(); }
};

std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

long long ToNumber(const std::string& s) {
    try {
        return std::stoll(s);
    } catch (...) {
        return 0;
    }
}

bool IsItemKey(const std::string& k) {
    const size_t u = k.rfind('_');
    return u != std::string::npos && u > 0 && u + 1 < k.size() &&
           std::all_of(k.begin() + static_cast<long>(u) + 1, k.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           std::all_of(k.begin(), k.begin() + static_cast<long>(u),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

State ReadSave(const fs::path& file) {
    State st;
    sqlite3* raw = nullptr;
    const int rc = sqlite::Open(file.string(), SQLITE_OPEN_READONLY, &raw);
    sqlite::DatabasePtr db(raw);
    if (rc != SQLITE_OK) return st;
    std::map<std::string, std::string> values;
    long long unlocked = 0;
    {
        sqlite::Statement q(raw, "PRAGMA integrity_check");
        while (q.Step() == SQLITE_ROW) st.integrity += q.Text(0);
    }
    {
        sqlite::Statement q(raw, "SELECT key, value FROM save_values");
        st.readable = q.Ok();
        while (q.Step() == SQLITE_ROW) values[std::string(q.Text(0))] = q.Text(1);
    }
    {
        sqlite::Statement q(raw, "SELECT count(*) FROM save_list_items WHERE key = 'player_unlockitem'");
        if (q.Step() == SQLITE_ROW) unlocked = q.Int(0);
    }
    db.reset();

    // player_data: total experience, stamina, cloth, free diamonds, ...
    const auto pd = SplitCommas(values["player_data"]);
    st.exp = ToNumber(pd[0]);
    st.cloth = pd.size() > 2 ? ToNumber(pd[2]) : 0;
    st.freeDiamonds = pd.size() > 3 ? ToNumber(pd[3]) : 0;
    // farm_key: start time, crops, plots, planted request, offered requests "a^b^c".
    const auto farm = SplitCommas(values["farm_key"]);
    if (farm.size() == 5) st.farmStart = farm[0], st.quest = farm[3], st.offers = farm[4];
    st.uuid = values["ORIGINAL_UUID"];
    st.pending = values.count("PENDING_WALLET_CHANGES") > 0 && !values["PENDING_WALLET_CHANGES"].empty();
    for (const auto& [k, v] : values)
        if (IsItemKey(k)) st.prizes += ToNumber(v);
    for (const char* owned : CostumeRules::DefaultOwnedItems)
        if (!values.count(owned)) st.prizes += 1;
    st.prizes += unlocked;
    // Every player starts with one white T-shirt; a stored count replaces it.
    st.shirts = values.count(kShirt) ? ToNumber(values[kShirt]) : 1;
    return st;
}

std::optional<long long> BackendBalance(const fs::path& file, const std::string& uuid) {
    sqlite3* raw = nullptr;
    const int rc = sqlite::Open(file.string(), SQLITE_OPEN_READONLY, &raw);
    sqlite::DatabasePtr db(raw);
    if (rc != SQLITE_OK) return std::nullopt;
    sqlite::Statement q(raw,
                        "SELECT b.balance, (SELECT sum(change) FROM currency_changes c WHERE c.player_id = "
                        "b.player_id AND c.code = 'DI') FROM balances b JOIN accounts a ON a.player_id = "
                        "b.player_id WHERE a.custom_id = ?1 AND b.code = 'DI'");
    if (!q.Ok()) {
        std::fprintf(stderr, "kill trial: backend file not readable: %s\n", sqlite::Error(raw).c_str());
        return std::nullopt;
    }
    q.BindText(1, uuid);
    // The balance must be the sum of the changes the backend accepted.
    if (q.Step() == SQLITE_ROW && q.Int(0) == q.Int(1)) return q.Int(0);
    return std::nullopt;
}

struct Game {
    std::string tavlo, scripts;
    fs::path data, out;

    pid_t Start(const std::string& script, const std::vector<std::string>& extra = {}) const {
        std::vector<std::string> args = {
            tavlo,        "--headless",  "--lang", "en",         "--settings", scripts + "/settings.json",
            "--data-dir", data.string(), "--out",  out.string(), "--script",   script};
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
    int Run(const std::string& script) const { return Wait(Start(script)); }
};

int RunTool(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        std::vector<std::string> a = args;
        std::vector<char*> argv;
        for (auto& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const int st = Game::Wait(pid);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 1;
}

// A loop script: its lines up to "# loop..." once, then the rest again and
// again, so that the game is still buying when the kill comes.
bool WriteLoop(const fs::path& from, const fs::path& to, int repeat) {
    std::ifstream in(from);
    std::string line, head, body;
    bool inBody = false;
    while (std::getline(in, line)) {
        if (!inBody && line.rfind("# loop", 0) == 0)
            inBody = true;
        else
            (inBody ? body : head) += line + "\n";
    }
    if (!in.eof() || body.empty()) return false;
    std::ofstream out(to);
    out << head;
    for (int i = 0; i < repeat; ++i) out << body;
    return static_cast<bool>(out);
}

// The reward of each farm request, in the order the farm record numbers them.
std::vector<Reward> ReadRewards(const fs::path& master) {
    std::vector<Reward> out;
    std::ifstream in(master);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("FarmList") || !j["FarmList"].is_array()) return out;
    for (const auto& row : j["FarmList"]) {
        if (row.value("Timer", 0LL) >= kHarvestClock) return {};  // the loop's clock move would not ripen it
        out.push_back({row.value("Exp", 0LL), row.value("Cloth", 0LL)});
    }
    return out;
}

// A harvest launch plants at most one request and harvests at most once. Torn:
// a reward paid while the crop stays planted, the crop gone (or the offers
// replaced) without the reward, any other amount (paid twice, part of it).
bool HarvestTorn(const State& before, const State& after, const std::vector<Reward>& rewards, bool& harvested) {
    const auto rewardOf = [&](const std::string& quest) -> std::optional<Reward> {
        const long long i = quest.empty() ? -1 : ToNumber(quest);
        if (quest != std::to_string(i) || i < 0 || static_cast<size_t>(i) >= rewards.size()) return std::nullopt;
        return rewards[static_cast<size_t>(i)];
    };
    const Reward got{after.exp - before.exp, after.cloth - before.cloth};
    const bool none = got == Reward{};
    harvested = false;
    if (before.Planted()) {
        // harvest_ripe.tavlo: only the planted crop is harvested, nothing planted anew.
        const auto due = rewardOf(before.quest);
        if (!due) return true;
        if (after.Planted()) return !(none && after.farmStart == before.farmStart && after.quest == before.quest);
        harvested = got == *due;
        return !harvested;
    }
    // harvest.tavlo: the first offer is planted, then harvested.
    const std::string first = before.offers.substr(0, before.offers.find('^'));
    const auto due = rewardOf(first);
    if (!due) return true;
    if (after.Planted()) return !(none && after.quest == first);
    if (none) return after.offers != before.offers;
    harvested = got == *due;
    return !harvested;
}

struct Figures {
    int kills = 0, endedBeforeKill = 0, torn = 0, lost = 0, free = 0, unreadable = 0, unsettled = 0;
    long long packs = 0, bigPacks = 0, diamondDraws = 0, clothDraws = 0, prizes = 0, bought = 0, sold = 0, harvests = 0;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"The kill trial of purchases and draws"};
    std::string tavlo, scripts, work, master;
    int kills = 1000, maxDelayMs = 700;
    unsigned seed = 1;
    app.add_option("--tavlo", tavlo, "the game's executable")->required();
    app.add_option("--scripts", scripts, "the folder of the trial's scripts (bench/kill_trial)")->required();
    app.add_option("--work", work, "a folder the trial may empty and use")->required();
    app.add_option("--kills", kills, "how many times the game is killed")->check(CLI::Range(1, 1000000));
    app.add_option("--seed", seed, "the seed of the kill moments");
    app.add_option("--max-delay-ms", maxDelayMs, "kills land up to this long after the loop began")
        ->check(CLI::Range(1, 60000));
    app.add_option("--master", master,
                   "the master data the farm rewards are read from (default: assets/master/GameMaster.json "
                   "next to the game)");
    CLI11_PARSE(app, argc, argv);
    if (master.empty()) master = (fs::path(tavlo).parent_path() / "assets" / "master" / "GameMaster.json").string();
    const std::vector<Reward> rewards = ReadRewards(master);
    if (rewards.empty()) {
        std::fprintf(stderr, "kill trial: no farm requests (or one longer than the harvest's clock move) in %s\n",
                     master.c_str());
        return 1;
    }

    std::error_code ec;
    fs::remove_all(work, ec);
    Game game{fs::absolute(tavlo).string(), fs::absolute(scripts).string(), fs::path(work) / "data",
              fs::path(work) / "out"};
    fs::create_directories(game.out);
    const fs::path loopDir = fs::path(work) / "loops";
    fs::create_directories(loopDir);
    // The last one is started in place of harvest.tavlo when a crop is already planted.
    const char* loops[] = {"packs.tavlo", "diamond_draws.tavlo", "cloth_draws.tavlo",
                           "sales.tavlo", "harvest.tavlo",       "harvest_ripe.tavlo"};
    constexpr unsigned kLoops = sizeof(loops) / sizeof(loops[0]) - 1;
    constexpr int kHarvest = 4, kHarvestRipe = 5;
    for (const char* loop : loops) {
        if (!WriteLoop(fs::path(game.scripts) / loop, loopDir / loop, 2000)) {
            std::fprintf(stderr, "kill trial: %s/%s has no \"# loop\" part\n", game.scripts.c_str(), loop);
            return 1;
        }
    }
    if (game.Run(game.scripts + "/recover.tavlo") != 0 ||
        RunTool({game.tavlo, "grant-diamonds", "2000000000", "--data-dir", game.data.string()}) != 0) {
        std::fprintf(stderr, "kill trial: the first launch or the diamond grant failed\n");
        return 1;
    }
    State before = ReadSave(game.data / "save.db");
    std::optional<long long> balanceBefore = BackendBalance(game.data / "backend.db", before.uuid);
    if (!balanceBefore) {
        std::fprintf(stderr, "kill trial: no paid diamond balance on the backend\n");
        return 1;
    }

    std::mt19937 random(seed);
    Figures f;
    int unsettledKind = -1;
    for (int i = 0; i < kills; ++i) {
        // A round whose payments did not settle is judged with the next one, of the same loop.
        int kind = unsettledKind >= 0 ? unsettledKind : static_cast<int>(random() % kLoops);
        unsettledKind = -1;
        if (kind == kHarvest && before.Planted()) kind = kHarvestRipe;
        fs::remove(game.out / "ready.json", ec);
        const pid_t pid = game.Start((loopDir / loops[kind]).string());
        bool exited = false;
        int status = 0;
        while (!fs::exists(game.out / "ready.json")) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!exited) {
            const int delay = kind >= kHarvest ? std::min(maxDelayMs, kHarvestDelayMs) : maxDelayMs;
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % static_cast<unsigned>(delay)));
            if (waitpid(pid, &status, WNOHANG) == pid)
                exited = true;
            else
                kill(pid, SIGKILL);
        }
        if (exited) {
            ++f.endedBeforeKill;
            std::fprintf(stderr, "run %d (%s) ended before its kill with status %d\n", i, loops[kind],
                         WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        } else {
            Game::Wait(pid);
            ++f.kills;
        }

        // Right after the kill: the file must be sound.
        const State killed = ReadSave(game.data / "save.db");
        if (!killed.readable || killed.integrity != "ok") {
            ++f.unreadable;
            std::fprintf(stderr, "kill %d: save integrity: %s\n", i, killed.integrity.c_str());
        }
        // The relaunch settles what was pending (up to three launches).
        State after;
        for (int r = 0; r < 3; ++r) {
            game.Run(game.scripts + "/recover.tavlo");
            after = ReadSave(game.data / "save.db");
            if (!after.pending) break;
        }
        if (after.pending) {
            ++f.unsettled;  // judged with the next kill, once it settled
            unsettledKind = kind;
            continue;
        }
        const std::optional<long long> balance = BackendBalance(game.data / "backend.db", after.uuid);
        const long long charged = *balanceBefore - balance.value_or(*balanceBefore);
        const long long cloth = after.cloth - before.cloth;
        const long long prizes = after.prizes - before.prizes;
        bool torn = after.freeDiamonds != before.freeDiamonds || !balance;
        long long paidFor = 0;  // the diamonds the granted goods are worth
        if (kind >= kHarvest) {
            bool harvested = false;
            torn = torn || charged != 0 || prizes != 0 || HarvestTorn(before, after, rewards, harvested);
            f.harvests += harvested ? 1 : 0;
        } else if (kind == 0) {
            torn = torn || prizes != 0 || cloth < 0 || cloth % kPackCloth != 0;
            paidFor = cloth / kPackCloth * kPackPrice;
            f.packs += cloth / kPackCloth;
        } else if (kind == 1) {
            const long long draws = charged > 0 ? charged / kDiamondDrawPrice : 0;
            torn = torn || cloth != 0 || charged % kDiamondDrawPrice != 0 || prizes < 0 ||
                   (draws == 0) != (prizes == 0) || prizes > draws * kPrizesPerDraw;
            paidFor = charged;  // the prizes checked against the draws paid
            f.diamondDraws += draws;
        } else if (kind == 3) {
            // cloth = 31,500·packs − 2,000·bought + 200·sold and shirts = bought − sold, so
            // sold = (31,500·packs − cloth − 2,000·shirts) / 1,800 must come out whole and
            // neither count negative; a sale that paid without taking the shirt (or took it
            // unpaid) leaves a remainder. Each pack pays for 15 rounds, and a kill between the
            // purchase and the sale leaves at most one more shirt.
            const long long packs = charged > 0 ? charged / kBigPackPrice : 0;
            const long long shirts = after.shirts - before.shirts;
            const long long rest = packs * kBigPackCloth - cloth - kShirtPrice * shirts;
            const long long sold = rest / (kShirtPrice - kShirtSale), bought = sold + shirts;
            torn = torn || charged % kBigPackPrice != 0 || rest % (kShirtPrice - kShirtSale) != 0 || sold < 0 ||
                   bought < 0 || prizes != shirts || shirts < 0 || shirts > 1 || bought > kSalesPerPack * packs;
            paidFor = packs * kBigPackPrice;
            f.bigPacks += packs;
            if (!torn) f.bought += bought, f.sold += sold;
        } else {
            const long long packs = charged > 0 ? charged / kBigPackPrice : 0;
            const long long spent = packs * kBigPackCloth - cloth;
            const long long draws = spent / kClothDrawPrice;
            torn = torn || charged % kBigPackPrice != 0 || spent < 0 || spent % kClothDrawPrice != 0 ||
                   (draws == 0) != (prizes == 0) || prizes > draws * kPrizesPerDraw;
            paidFor = charged;
            f.bigPacks += packs;
            f.clothDraws += draws;
        }
        if (prizes > 0 && kind != 3) f.prizes += prizes;
        if (torn) {
            ++f.torn;
            std::fprintf(stderr,
                         "kill %d (%s): torn: cloth %+lld prizes %+lld T-shirts %+lld experience %+lld charged %lld, "
                         "farm \"%s,%s,%s\" -> \"%s,%s,%s\"\n",
                         i, loops[kind], cloth, prizes, after.shirts - before.shirts, after.exp - before.exp, charged,
                         before.farmStart.c_str(), before.quest.c_str(), before.offers.c_str(), after.farmStart.c_str(),
                         after.quest.c_str(), after.offers.c_str());
        } else if (charged > paidFor) {
            ++f.lost;
            std::fprintf(stderr, "kill %d (%s): lost: charged %lld for goods worth %lld\n", i, loops[kind], charged,
                         paidFor);
        } else if (charged < paidFor) {
            ++f.free;
            std::fprintf(stderr, "kill %d (%s): free goods: charged %lld for goods worth %lld\n", i, loops[kind],
                         charged, paidFor);
        }
        before = after;
        balanceBefore = balance;
    }
    std::printf(
        "kills %d (runs that ended before their kill %d)\ntorn %d\nlost %d\nfree goods %d\nsave integrity failures %d\n"
        "left pending after three relaunches %d\ncloth packs %lld, large packs %lld, diamond eleven-draws %lld, cloth "
        "eleven-draws %lld, prizes %lld, T-shirts bought %lld and sold %lld, harvests %lld\n",
        f.kills, f.endedBeforeKill, f.torn, f.lost, f.free, f.unreadable, f.unsettled, f.packs, f.bigPacks,
        f.diamondDraws, f.clothDraws, f.prizes, f.bought, f.sold, f.harvests);
    return f.torn == 0 && f.lost == 0 && f.free == 0 && f.unreadable == 0 ? 0 : 1;
}
