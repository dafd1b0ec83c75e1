#include "app/App.h"

#include "app/Frontend.h"
#include "app/GameScenes.h"
#include "core/GameManager.h"
#include "core/MasterDataLoader.h"
#include "core/MasterDataService.h"
#include "engine/Allocator.h"
#include "engine/AssetLoader.h"
#include "engine/DesktopAppInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/DesktopScreen.h"
#include "engine/Engine.h"
#include "engine/GameClock.h"
#include "engine/LogSinks.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneCapture.h"
#include "engine/ScriptRunner.h"
#include "engine/SeededRandom.h"
#include "engine/SqliteSaveStore.h"
#include "engine/StopSignal.h"
#include "engine/render/RendererProbe.h"
#include "engine/render/Texture.h"
#include "engine/World.h"
#include "engine/XdgUrlOpener.h"
#include "net/HttpDataStore.h"
#include "net/HttpGameBackend.h"
#include "platform/JsonDepth.h"
#include "platform/Log.h"
#include "platform/Notices.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"
#include "platform/Settings.h"
#include "gacha/GachaService.h"
#include "presentation/PopupLayouts.h"
#include "presentation/TranslateCore.h"
#include "presentation/SceneService.h"
#include "services/WalletCore.h"
#include "title/TitleLayout.h"
#include "standins/AdCommands.h"
#include "standins/BackendCommands.h"
#include "standins/HouseAdNetwork.h"
#include "standins/JsonlAnalytics.h"
#include "standins/LocalDataStore.h"
#include "standins/LocalGameBackend.h"
#include "standins/OutboxShare.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

#ifndef TAVLO_VERSION
#define TAVLO_VERSION "0.0.0"
#endif

// The settings file: the given path, else the player's config folder (see ResolveSettingsPath).
Settings LoadSettings(const AppOptions& opt) {
    const std::string path = ResolveSettingsPath(opt);
    Settings settings;
    std::error_code ec;
    const bool exists = fs::exists(path, ec);
    std::ifstream f;
    if (exists && !fs::is_regular_file(path, ec)) {
        // A folder (or a device) in the settings file's place is not read at all.
        Log::Error("Settings file " + path + " is not a file; using the defaults");
        std::fprintf(stderr, "tavlo: settings file %s is not a file; using the defaults\n", path.c_str());
        return settings;
    }
    if (exists) f.open(path);
    // (A stream never opened also tests true: only an existing file is parsed.)
    if (exists && f) {
        bool tooDeep = false;
        auto j = ParseShallowJson(f, &tooDeep);
        if (j.is_discarded() || !j.is_object()) {
            const char* why = tooDeep ? "is nested too deep" : "is not valid JSON";
            Log::Error("Settings file " + path + " is not a JSON object (it " + why + "); using the defaults");
            std::fprintf(stderr, "tavlo: settings file %s %s; using the defaults\n", path.c_str(), why);
        } else {
            settings = Settings(j);
            Log::Info("Settings read from " + path);
        }
    } else if (!opt.settingsPath.empty()) {
        Log::Error("Settings file " + path + " cannot be read; using the defaults");
        std::fprintf(stderr, "tavlo: settings file %s cannot be read; using the defaults\n", path.c_str());
    }
    if (!opt.lang.empty()) settings.Set("language", opt.lang);
    return settings;
}

bool EnsureDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

}  // namespace

int RunGame(const AppOptions& opt) {
    // SIGTERM and SIGINT end the run between two frames, as a player's quit
    // does (before SDL starts, so it keeps to these handlers).
    engine::StopSignal::Install();
    // Pictures get pages of their own, returned when a scene lets them go (see Allocator).
    engine::Allocator::Tune();
    // The registry's services of the layers above the model.
    SceneService::ProvideToRegistry();
    GachaService::ProvideToRegistry();
    if (!EnsureDir(opt.dataDir)) {
        std::fprintf(stderr, "tavlo: cannot create the data folder %s\n", opt.dataDir.c_str());
        return 2;
    }
    const std::string outDir = opt.outDir.empty() ? opt.dataDir + "/out" : opt.outDir;
    EnsureDir(outDir);
    const std::string logPath = opt.dataDir + "/tavlo.log";
    engine::FileLogSink log(logPath, opt.verbose);
    PlatformServices services;
    services.log = &log;
    Platform::Install(services);
    Log::Info("Tavlo " TAVLO_VERSION " starting" + std::string(opt.headless ? " (headless)" : ""));

    const Settings settings = LoadSettings(opt);
    engine::MainThreadQueue queue;
    services.settings = &settings;
    services.mainThread = &queue;
    Platform::Install(services);
    // A window asks a child process which renderer it gets while the game starts.
    std::unique_ptr<engine::RendererProbe> rendererProbe = Frontend::StartRendererProbe(opt, settings);

    // Baked art, sound and game data: found beside the executable (the build
    // folder, or share/tavlo of the install prefix), unless the settings say otherwise.
    const std::string assetRoot = settings.String("assets.root", InstalledAssetRoot());
    if (assetRoot.empty()) {
        Log::Error("No game assets beside the executable (looked in assets/ and ../share/tavlo/assets)");
        std::fprintf(stderr, "tavlo: the game's assets were not found beside the executable\n");
    } else {
        Log::Info("Assets from " + assetRoot);
    }
    engine::AssetLoader assets(assetRoot);
    // In a window (and when benchmarking, to time what a player gets) pictures
    // decode on workers, answered through the main-thread queue. The title's
    // own pictures start now, while the fonts, the save and the renderer are
    // opened; whatever else the first screens ask for decodes after them.
    // Headless runs decode every picture at once when it is asked for.
    assets.DecodeInBackground(!opt.headless || opt.bench, std::thread::hardware_concurrency() > 1 ? 2 : 1);
    assets.Prefetch(TitlePictures());
    // Every text is Japanese first: without a font that draws kana and kanji
    // the game would show no text at all, so it does not start (and the save
    // is not opened). The look-up and then the save's opening run on a worker
    // beside the rest of the start-up.
    std::promise<engine::FontLocator::Fonts> fontsFound;
    std::future<engine::FontLocator::Fonts> fontsFuture = fontsFound.get_future();
    std::future<std::optional<engine::SqliteSaveStore::OpenResult>> saveFuture = std::async(
        std::launch::async, [&settings, path = opt.dataDir + "/save.db", found = std::move(fontsFound)]() mutable {
            std::optional<engine::SqliteSaveStore::OpenResult> save;
            engine::FontLocator::Fonts fonts =
                engine::FontLocator::Find(settings.String("font.regular"), settings.String("font.bold"));
            const bool haveFont = !fonts.regular.empty();
            found.set_value(std::move(fonts));
            if (haveFont) save = engine::SqliteSaveStore::Open(path);
            return save;
        });

    // The master data is read and parsed on a worker meanwhile; the title's
    // load takes that parse when the asset loader hands it the same text.
    std::future<std::pair<std::string, MasterLoadResult>> masterAhead =
        std::async(std::launch::async, [&assets]() -> std::pair<std::string, MasterLoadResult> {
            std::optional<std::string> text = assets.ReadTextNow(MasterDataService::Address);
            if (!text) return {};
            MasterLoadResult parsed = MasterDataLoader::Load(*text);
            return {std::move(*text), std::move(parsed)};
        });

    engine::GameClock clock(engine::GameClock::SystemLocalNow().AddSeconds(opt.clockOffset));
    const uint64_t seed = opt.seed ? *opt.seed : std::random_device{}();
    engine::SeededRandom random(seed);
    // The outside services are local stand-ins, so the network counts as reachable
    // unless the settings say otherwise.
    engine::DesktopAppInfo app(TAVLO_VERSION, opt.dataDir, settings.Bool("network.online", true));
    // With "backend.url" / "datastore.url" the game talks to tavlo-server instead of the stand-ins.
    net::HttpClient::Options http;
    http.connectTimeoutMs = std::max(1, settings.Int("server.connectTimeoutMs", http.connectTimeoutMs));
    http.timeoutMs = std::max(1, settings.Int("server.timeoutMs", http.timeoutMs));
    std::unique_ptr<net::HttpGameBackend> httpBackend;
    std::unique_ptr<net::HttpDataStore> httpDataStore;
    if (const std::string url = settings.String("backend.url"); !url.empty()) {
        httpBackend = std::make_unique<net::HttpGameBackend>(url, queue, http);
        Log::Info("game backend: the server at " + url);
    }
    if (const std::string url = settings.String("datastore.url"); !url.empty()) {
        net::HttpDataStore::Options o;
        o.http = http;
        httpDataStore = std::make_unique<net::HttpDataStore>(
            url, queue, [&httpBackend] { return httpBackend ? httpBackend->SessionToken() : std::string(); },
            [&clock] { return clock.RealtimeSinceStartup(); }, o);
        Log::Info("data store: the server at " + url);
        if (!httpBackend)
            Log::Warning("data store: without backend.url the server has no session for the backup and push");
    }

    // Links open in the desktop's browser or mail program; headless runs only log them.
    engine::XdgUrlOpener urlOpener("xdg-open", opt.headless
                                                   ? engine::XdgUrlOpener::Spawner(&engine::XdgUrlOpener::DryRun)
                                                   : engine::XdgUrlOpener::Spawner());
    engine::DesktopScreen screen({1080, 1920}, engine::DesktopScreen::InsetsFromSettings(settings));

    PopupLayouts::Register(assets);
    engine::AudioSystem audio(engine::AudioSystem::Options{assetRoot, opt.headless});

    // Our own house ad stands in for the ad network; shares land in the data folder's outbox.
    standins::HouseAdNetwork ads(standins::HouseAdNetwork::OptionsFrom(settings));
    standins::OutboxShare share(opt.dataDir + "/outbox");

    // Offscreen, the renderer is made while the fonts are looked up; a window
    // opens only once the game is sure to start (a font found, the save usable).
    std::optional<Frontend> made;
    if (opt.headless || opt.bench) made.emplace(opt, settings);
    const engine::FontLocator::Fonts fonts = fontsFuture.get();
    if (fonts.regular.empty()) {
        std::fprintf(stderr, "tavlo: %s\n", engine::FontLocator::kNoFontMessage);
        return 2;
    }
    std::optional<engine::SqliteSaveStore::OpenResult> save = saveFuture.get();
    engine::SqliteSaveStore::OpenResult& opened = *save;
    if (!opened.report.Ok()) {
        // A save that cannot be written at all is told by the save watch, with the others.
        // The notice reads in the language of every other text: the
        // settings' choice, else the system locale's.
        const bool ja = TranslateCore::ResolveLanguage(settings.String("language"), TranslateCore::SystemLocale()) ==
                        TranslateType::Japanese;
        if (opened.report.movedAside) Notices::Add(opened.report.PlayerMessage(ja));
        std::fprintf(stderr, "tavlo: %s\n", opened.report.reason.c_str());
        if (opened.report.newerFormat) {
            // Playing on would start a new game beside the player's newer progress: refuse.
            Log::Error("The game does not start: " + opened.report.reason);
            std::fprintf(stderr, "tavlo: %s\n", opened.report.PlayerMessage(ja).c_str());
            Platform::Reset();
            return 2;
        }
    }
    Frontend& frontend = made ? *made : made.emplace(opt, settings, std::move(rendererProbe));
    frontend.UseFonts(fonts);
    frontend.onHiddenChanged = [&audio](bool hidden) { audio.SetSuspended(hidden); };
    frontend.picturesOnTheWay = [&assets] { return assets.PicturesOnTheWay(); };
    frontend.picturesAhead = [&assets] {
        std::vector<std::shared_ptr<engine::Texture>> ahead = assets.LoadedPictures();
        return std::vector<std::shared_ptr<ITexture>>(ahead.begin(), ahead.end());
    };
    // The stand-ins open their databases on workers of their own; the first request waits for them.
    standins::JsonlAnalytics analytics(opt.dataDir + "/analytics.jsonl");
    standins::LocalGameBackend backend(opt.dataDir + "/backend.db", standins::LocalGameBackend::OptionsFrom(settings));
    standins::LocalDataStore dataStore(opt.dataDir + "/datastore.db", standins::LocalDataStore::OptionsFrom(settings));
    engine::SceneCapture capture(frontend.Renderer());
    services.renderer = frontend.Renderer();
    services.capture = &capture;
    services.ads = &ads;
    services.share = &share;
    services.input = &frontend.Input();
    services.textInput = &frontend.TextInput();
    services.clock = &clock;
    services.random = &random;
    services.saveStore = opened.store.get();
    services.mainThread = &queue;
    services.app = &app;
    services.settings = &settings;
    services.analytics = &analytics;
    services.backend = httpBackend ? static_cast<IGameBackend*>(httpBackend.get()) : &backend;
    services.dataStore = httpDataStore ? static_cast<IDataStore*>(httpDataStore.get()) : &dataStore;
    services.url = &urlOpener;
    services.screen = &screen;
    services.assets = &assets;
    services.audio = &audio;
    Platform::Install(services);
    // A picture's decoded pixels go once the renderer has its own copy.
    engine::Texture::KeepPixelsAfterUpload(false);
    // Pictures decoded at once (headless) go to the renderer right away, so
    // a screen's pictures are never all held twice-over at its first frame.
    assets.OnDecodedAtOnce(
        [&frontend](const std::shared_ptr<engine::Texture>& picture) { frontend.UploadAhead(picture); });
    Log::Info("Random seed " + std::to_string(seed));

    MasterDataService::UseParsedAhead([&masterAhead](const std::string& text) -> std::optional<MasterLoadResult> {
        if (!masterAhead.valid()) return std::nullopt;
        std::pair<std::string, MasterLoadResult> ahead = masterAhead.get();
        if (ahead.first != text || ahead.first.empty()) return std::nullopt;
        return std::move(ahead.second);
    });
    RegisterGameScenes();
    engine::Engine engine(clock, queue);
    engine.stopRequested = [] { return engine::StopSignal::Received() != 0; };
    frontend.Attach(engine);
    engine.onServices = [&] {
        backend.Pump();
        dataStore.Pump();
        if (httpDataStore) httpDataStore->Pump();
        audio.Update(clock.DeltaTime());
    };
    SceneManager::LoadScene("Title");
    engine::World::Current().ApplyPendingSceneChange();

    int status = 0;
    engine::ScriptRunner runner(engine, *opened.store, outDir);
    frontend.AddCommands(runner);
    standins::AddAdCommands(runner, ads);
    standins::AddBackendCommands(
        runner, backend,
        []() -> std::optional<int> {
            if (WalletCore* wallet = WalletCore::Instance()) return wallet->DiamondCount;
            return std::nullopt;
        },
        &dataStore);
    // Runs frames until no request to the game server has been waiting for
    // half a second of frames (at most SECONDS of real time, default 15).
    runner.AddCommand("wait-server", 0, 1, [&](const std::vector<std::string>& a) -> std::string {
        const double limit = a.empty() ? 15.0 : std::atof(a[0].c_str());
        const auto start = std::chrono::steady_clock::now();
        int idleFrames = 0;
        while (idleFrames < 30 && !engine.StopRequested()) {
            const int busy =
                (httpBackend ? httpBackend->InFlight() : 0) + (httpDataStore ? httpDataStore->InFlight() : 0);
            idleFrames = busy == 0 ? idleFrames + 1 : 0;
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limit)
                return "the game server still had requests waiting after " + std::to_string(limit) + " s";
            engine.RunFrames(1);
            if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return "";
    });
    runner.AddCommand("expect-music", 1, 1, [&audio](const std::vector<std::string>& a) -> std::string {
        const AudioClip clip = audio.MusicClip();
        const std::string playing = audio.IsMusicPlaying() ? clip.name : std::string("nothing");
        if (playing == a[0]) return "";
        return "expected music \"" + a[0] + "\", found \"" + playing + "\"";
    });
    runner.AddCommand("expect-analytics", 3, 3, [&analytics](const std::vector<std::string>& a) -> std::string {
        const int n = analytics.Count(a[0], a[1]);
        if (std::to_string(n) == a[2]) return "";
        return "expected " + a[2] + " " + a[0] + " event(s) for " + a[1] + ", found " + std::to_string(n);
    });
    status = frontend.Run(runner);
    if (!opt.dumpPath.empty()) {
        std::ofstream f(runner.OutPath(opt.dumpPath));
        f << engine::ScriptRunner::DumpJson(*opened.store) << "\n";
    }
    if (const int signal = engine::StopSignal::Received()) {
        // Asked to quit from outside (a session ending, Ctrl+C): the same way out as a player's quit.
        status = engine::StopSignal::ExitStatus(signal);
        Log::Info("Run stopped by " + engine::StopSignal::Name(signal) +
                  ": the game quits as on a normal quit (exit status " + std::to_string(status) + ")");
        std::fprintf(stderr, "tavlo: stopped by %s\n", engine::StopSignal::Name(signal).c_str());
    } else {
        Log::Info(status == 0 ? "Run finished" : "Run stopped: " + runner.LastError());
    }
    std::printf("tavlo: log at %s, screenshots and dumps in %s\n", logPath.c_str(), outDir.c_str());

    assets.OnDecodedAtOnce(nullptr);  // the renderer goes before the loader
    engine::World::Reset();
    GameManager::ResetForTests();
    MasterDataService::UseParsedAhead(nullptr);
    Platform::Reset();
    return status;
}
