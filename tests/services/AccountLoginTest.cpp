// Launches of the game as the backend account sees them: the installation's
// UUID, account creation on the first launch, the id that another device
// already uses, and failures that leave the game running without paid diamonds.
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/SeededRandom.h"
#include "platform/SceneManager.h"
#include "platform/SecureRandom.h"
#include "services/AccountLogin.h"
#include "services/ServicesLayout.h"
#include "services/WalletCore.h"
#include "standins/LocalGameBackend.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <filesystem>
#include <regex>
#include <set>

namespace {

using standins::LocalGameBackend;

// Plays launches of the game on a test platform with a local backend, then looks at the save data,
// the log, the backend's database and the wallet. A launch resets the world, opens the backend on
// its file, installs the services and builds the first scene with ServicesLayout. The engine pumps
// the backend through onServices, so answers come in only while it runs. The save data and the
// backend file outlast a launch, which is how a second one finds its UUID and account. Log checks
// use the masked id, because the full one must not appear there.
bool IsV4Uuid(const std::string& s) {
    // The 4 that opens the third group is the version, and 8, 9, a or b in the fourth are the
    // values its top bits 10 allow. Capital letters do not match.
    static const std::regex kForm("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    return std::regex_match(s, kForm);
}

int CountLines(const engine::CaptureLogSink& log, LogLevel level, const std::string& text) {
    int n = 0;
    // Adds one for each line where both the level and the whole message agree; a message with more
    // text around it does not count.
    for (auto& l : log.lines) n += l.level == level && l.message == text;
    return n;
}

class AccountLoginTest : public ::testing::Test {
protected:
    AccountLoginTest() : engine(tp.clock, tp.mainThread) {
        // The hook looks at the member each time it runs, so it follows a replaced backend without
        // being set again, and does nothing while there is none.
        engine.onServices = [this] {
            if (backend) backend->Pump();
        };
    }
    TestPlatform tp;
    TempDir dir;
    engine::Engine engine;
    // Declared last and so destroyed first: the backend closes its file before dir goes away.
    std::unique_ptr<LocalGameBackend> backend;

    static LocalGameBackend::Options Options(bool fail = false) {
        LocalGameBackend::Options o;
        // The run times in the tests are chosen around this delay: one frame only sends the login,
        // 0.15 s lets it arrive, and a second or more covers the login and the reading of the
        // balance.
        o.latencyMs = 120;
        o.fail = fail;
        return o;
    }
    // A new process: the backend reopened on its file, the objects of the first scene built again.
    void Launch(LocalGameBackend::Options o = Options()) {
        engine::World::Reset();
        tp.log.Clear();
        // The old backend must close the file before the new one opens it. Assigning the new one
        // directly would build it while the old one still existed.
        backend.reset();
        backend = std::make_unique<LocalGameBackend>(dir.File("backend.db"), o);
        // The services hold a plain pointer to the backend, so it has to be set and installed
        // again after each replacement.
        tp.services.backend = backend.get();
        Platform::Install(tp.services);
        ServicesLayout();
        engine.RunFor(1.5);
    }
    WalletCore& Wallet() {
        WalletCore* w = WalletCore::Instance();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    std::string StoredUuid() { return tp.save.Text("ORIGINAL_UUID"); }
};

TEST_F(AccountLoginTest, FirstLaunchCreatesTheUuidAndTheAccountAndReadsTheBalance) {
    // The steps of Launch are written out here because the test has to stop after a single frame,
    // between the request and its answer.
    engine::World::Reset();
    backend = std::make_unique<LocalGameBackend>(dir.File("backend.db"), Options());
    tp.services.backend = backend.get();
    Platform::Install(tp.services);
    ServicesLayout();
    engine.Frame();  // the login goes out on the first frame
    ASSERT_NE(AccountLogin::main.Get(), nullptr);
    EXPECT_TRUE(AccountLogin::main->_shouldCreateAccount);
    const std::string uuid = StoredUuid();
    EXPECT_TRUE(IsV4Uuid(uuid)) << uuid;
    EXPECT_EQ(AccountLogin::main->_customID, uuid);
    EXPECT_EQ(CountLines(tp.log, LogLevel::Info, "UUIDを保存:" + AccountLogin::MaskedId(uuid)), 1);
    EXPECT_FALSE(tp.log.Contains(uuid));  // the full id signs in: never in the log
    // The account is marked as registered only once the backend has answered. Until then another
    // launch would still ask to create it.
    EXPECT_FALSE(tp.save.HasKey("BACKEND_ACCOUNT"));
    // Meanwhile the cache is lowered by a payment; the backend's figure replaces it.
    Wallet().DiamondCount = 33;
    engine.RunFor(1.0);

    EXPECT_EQ(tp.save.GetBool("BACKEND_ACCOUNT"), true);
    ASSERT_TRUE(backend->Database()->FindPlayer(uuid).has_value());
    EXPECT_EQ(backend->Database()->AccountCount(), 1);
    EXPECT_TRUE(tp.log.Contains("インベントリの情報の取得に成功"));
    EXPECT_EQ(CountLines(tp.log, LogLevel::Info, "仮想通貨 DI : 0"), 1);
    EXPECT_EQ(Wallet().DiamondCount, 0);
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);
    // The backend's player id shows only by its first group, like the installation id.
    const std::string playerId = backend->LoggedInPlayerId();
    ASSERT_FALSE(playerId.empty());
    EXPECT_FALSE(tp.log.Contains(playerId));
    EXPECT_TRUE(tp.log.Contains("PlayerId : " + AccountLogin::MaskedId(playerId)));
}

TEST_F(AccountLoginTest, SecondLaunchReusesTheUuidAndDoesNotAskToCreate) {
    Launch();
    const std::string uuid = StoredUuid();
    const auto player = backend->Database()->FindPlayer(uuid);
    ASSERT_TRUE(player.has_value());
    // A purchase between the launches.
    ASSERT_TRUE(backend->Database()->Modify(*player, "DI", 120, "AddUserVirtualCurrency").Ok());

    Launch();
    EXPECT_EQ(StoredUuid(), uuid);
    EXPECT_EQ(CountLines(tp.log, LogLevel::Info, "UUIDを読込:" + AccountLogin::MaskedId(uuid)), 1);
    EXPECT_FALSE(tp.log.Contains(uuid));
    // Launch clears the log first, so the line from the first launch cannot be found here.
    EXPECT_FALSE(tp.log.Contains("UUIDを保存:"));
    ASSERT_NE(AccountLogin::main.Get(), nullptr);
    EXPECT_FALSE(AccountLogin::main->_shouldCreateAccount);
    EXPECT_EQ(backend->Database()->AccountCount(), 1);
    // The 120 were put straight into the backend's database, so the wallet can have them only from
    // reading the balance at this launch.
    EXPECT_EQ(Wallet().DiamondCount, 120);
    EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);
}

TEST_F(AccountLoginTest, AnIdAlreadyUsedElsewhereLeadsToANewUuidAndItsOwnAccount) {
    struct Case {
        const char* name;
        bool storedUuid;  // this installation already has a UUID that it never registered
    };
    // The two cases differ in when the id is known. A stored UUID can be marked as taken before
    // the launch; a new one does not exist yet, so the backend is told to treat the next new id as
    // taken.
    const Case cases[] = {{"stored UUID taken", true}, {"new UUID taken", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tp.save.DeleteAll();
        engine::World::Reset();
        // Closes the file before it is removed, so that each case starts with an empty database.
        backend.reset();
        std::filesystem::remove(dir.File("backend.db"));
        backend = std::make_unique<LocalGameBackend>(dir.File("backend.db"), Options());
        std::string taken = "7d9c2b4e-0a1f-4c3d-8e5f-6a7b8c9d0e1f";
        if (c.storedUuid) {
            tp.save.SetText("ORIGINAL_UUID", taken);
            ASSERT_TRUE(backend->MarkCustomIdTaken(taken));
        } else {
            backend->TakeNextNewCustomId();
        }
        tp.services.backend = backend.get();
        Platform::Install(tp.services);
        tp.log.Clear();
        ServicesLayout();
        engine.Frame();
        if (!c.storedUuid) {
            // The other device registers this id just before our request arrives.
            taken = StoredUuid();
            // Just over the 120 ms of latency: the request has arrived and the other device's
            // account exists, so it can be given diamonds below.
            engine.RunFor(0.15);
        }
        // The other device's account has diamonds; none of them may show here.
        const auto other = backend->Database()->FindPlayer(taken);
        ASSERT_TRUE(other.has_value());
        ASSERT_TRUE(backend->Database()->Modify(*other, "DI", 500, "AddUserVirtualCurrency").Ok());
        engine.RunFor(1.5);

        EXPECT_EQ(CountLines(tp.log, LogLevel::Warning,
                             "CustomId : " + AccountLogin::MaskedId(taken) + " は既に使われています。"),
                  1);
        EXPECT_FALSE(tp.log.Contains(taken));
        const std::string fresh = StoredUuid();
        EXPECT_NE(fresh, taken);
        EXPECT_TRUE(IsV4Uuid(fresh)) << fresh;
        // The running login must have moved on to the new id as well, not just the save data.
        EXPECT_EQ(AccountLogin::main->_customID, fresh);
        EXPECT_EQ(tp.save.GetBool("BACKEND_ACCOUNT"), true);
        const auto mine = backend->Database()->FindPlayer(fresh);
        ASSERT_TRUE(mine.has_value());
        EXPECT_NE(*mine, *other);
        // One account of the other device and one of this installation. Together with the two
        // balances below, 0 here and 500 there, this shows that neither reached the other.
        EXPECT_EQ(backend->Database()->AccountCount(), 2);
        EXPECT_EQ(Wallet().DiamondCount, 0);
        EXPECT_EQ(backend->Database()->Balance(*other, "DI"), 500);
        EXPECT_EQ(tp.log.Count(LogLevel::Error), 0);
    }
}

TEST_F(AccountLoginTest, AFailedLoginLeavesNoPaidDiamondsAndTheGameRunning) {
    struct Case {
        const char* name;
        bool registered;  // BACKEND_ACCOUNT from an earlier launch
        bool backendDown;
        bool noBackend;
    };
    const Case cases[] = {
        {"backend down on the first launch", false, true, false},
        {"account gone from the backend", true, false, false},
        {"no backend in this build", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tp.save.DeleteAll();
        // The last case's backend goes before its file (it may still be creating it).
        backend.reset();
        std::filesystem::remove(dir.File("backend.db"));
        // A registered installation logs in without asking to create an account. The backend file
        // is new and does not know this id, so the login is refused.
        if (c.registered) {
            tp.save.SetText("ORIGINAL_UUID", "1b2c3d4e-5f60-4a1b-9c2d-3e4f5a6b7c8d");
            tp.save.SetBool("BACKEND_ACCOUNT", true);
        }
        engine::World::Reset();
        tp.log.Clear();
        if (!c.noBackend) backend = std::make_unique<LocalGameBackend>(dir.File("backend.db"), Options(c.backendDown));
        // Without a backend this stores a null pointer, which is how the game sees a build that
        // has none.
        tp.services.backend = backend.get();
        Platform::Install(tp.services);
        ServicesLayout();
        engine.RunFor(3.0);

        const std::string uuid = StoredUuid();
        EXPECT_TRUE(IsV4Uuid(uuid));
        EXPECT_EQ(Wallet().DiamondCount, 0);
        EXPECT_EQ(tp.log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(tp.log.Contains("バックエンドへのログインに失敗"));
        // The balance is not asked for after a failed login, so the wallet stays at 0.
        EXPECT_FALSE(tp.log.Contains("インベントリの情報の取得開始"));
        // A failure neither sets the mark nor removes it: a new installation will ask to create
        // its account again, and a registered one stays registered.
        EXPECT_EQ(tp.save.HasKey("BACKEND_ACCOUNT"), c.registered);
        // Not retried, and the error text carries no id.
        if (backend) {
            // Accepted and refused requests together make one, so in three seconds the login was
            // sent once.
            EXPECT_EQ(backend->Accepted() + backend->Refused(), 1);
        }
        for (auto& l : tp.log.lines) {
            if (l.level == LogLevel::Error) {
                EXPECT_EQ(l.message.find(uuid), std::string::npos) << l.message;
            }
        }
        engine.RunFor(2.0);
        EXPECT_NE(WalletCore::Instance(), nullptr);
    }
}

TEST_F(AccountLoginTest, TheUuidIsFormedFromTheRandomSourceAndStableOnceStored) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string u = AccountLogin::NewUUID();
        ASSERT_TRUE(IsV4Uuid(u)) << u;
        seen.insert(u);
    }
    EXPECT_EQ(seen.size(), 200u);
    const std::string first = AccountLogin::GetOriginalUUID();
    EXPECT_EQ(AccountLogin::GetOriginalUUID(), first);
    // Replaces the stored id, so the next read must give a different one.
    AccountLogin::ReCreateOriginalUUID();
    EXPECT_NE(AccountLogin::GetOriginalUUID(), first);
    // A key that holds no text (an empty one) cannot be anyone's account: it is replaced.
    tp.save.SetText("ORIGINAL_UUID", "");
    const std::string replaced = AccountLogin::GetOriginalUUID();
    EXPECT_TRUE(IsV4Uuid(replaced));
    // The replacement must also be saved, or the next launch would make yet another id and lose
    // the account.
    EXPECT_EQ(StoredUuid(), replaced);
}

// Bytes counting up from a start, to show where the id's bytes come from.
class CountingSecureRandom final : public ISecureRandom {
public:
    uint8_t next = 0;
    void Fill(uint8_t* out, size_t n) override {
        // The count carries on between calls and wraps from 255 to 0, so the bytes are the same
        // whether they are asked for at once or in parts.
        for (size_t i = 0; i < n; ++i) out[i] = next++;
    }
};

TEST_F(AccountLoginTest, TheUuidComesFromTheSecureSourceNeverFromTheSeededGameplayOne) {
    // The installed secure source makes the id (version and variant bits set on top).
    CountingSecureRandom counting;
    tp.services.secureRandom = &counting;
    Platform::Install(tp.services);
    // The bytes 00 to 0f appear in order except for two: 06 becomes 46 to carry version 4, and 08
    // becomes 88 to carry the variant bits.
    EXPECT_EQ(AccountLogin::NewUUID(), "00010203-0405-4607-8809-0a0b0c0d0e0f");

    // The operating system's source: two installations with the same gameplay seed differ.
    tp.services.secureRandom = nullptr;
    Platform::Install(tp.services);
    std::string ids[2];
    for (std::string& id : ids) {
        // Both rounds start the gameplay source from the same seed, so ids drawn from it would be
        // equal.
        engine::SeededRandom seeded(1234);
        tp.services.random = &seeded;
        Platform::Install(tp.services);
        id = AccountLogin::NewUUID();
        EXPECT_TRUE(IsV4Uuid(id)) << id;
    }
    EXPECT_NE(ids[0], ids[1]);
    // The seeded source ended with its round of the loop, so the services must point at one that
    // still exists.
    tp.services.random = &tp.random;
    Platform::Install(tp.services);
}

TEST_F(AccountLoginTest, BuildingTheFirstSceneAgainKeepsOneWalletAndLogsInAgain) {
    SceneManager::RegisterScene("First", 0, ServicesLayout);
    SceneManager::RegisterScene("Other", 1, [] { GameObject::Create("OtherRoot"); });
    backend = std::make_unique<LocalGameBackend>(dir.File("backend.db"), Options());
    tp.services.backend = backend.get();
    Platform::Install(tp.services);
    // The scene is loaded through SceneManager, not by calling ServicesLayout directly, because
    // the test is about what survives a change of scene.
    SceneManager::LoadScene("First");
    engine::World::Current().ApplyPendingSceneChange();
    engine.RunFor(1.0);
    WalletCore* first = WalletCore::Instance();
    ASSERT_NE(first, nullptr);
    const std::string player = *backend->Database()->FindPlayer(StoredUuid());
    // Added only on the backend. The wallet in the game does not know of it until a login reads
    // the balance again.
    ASSERT_TRUE(backend->Database()->Modify(player, "DI", 45, "AddUserVirtualCurrency").Ok());

    SceneManager::LoadScene("Other");
    engine::World::Current().ApplyPendingSceneChange();
    engine.RunFor(0.5);
    EXPECT_EQ(WalletCore::Instance(), first);
    // Still 0, since the other scene has no login. This makes the 45 further down proof of a
    // second one.
    EXPECT_EQ(first->DiamondCount, 0);

    SceneManager::LoadScene("First");
    engine::World::Current().ApplyPendingSceneChange();
    engine.RunFor(1.0);
    // ServicesLayout has built the scene twice by now, yet one wallet remains, and it is the
    // first, so pointers held to it stay good.
    EXPECT_EQ(GameObject::FindObjectsOfType<WalletCore>().size(), 1u);
    EXPECT_EQ(WalletCore::Instance(), first);
    EXPECT_EQ(first->DiamondCount, 45);
    EXPECT_EQ(backend->Database()->AccountCount(), 1);
}

}  // namespace
