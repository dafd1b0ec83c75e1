#include "engine/AssetLoader.h"

#include "engine/Allocator.h"
#include "engine/AssetPath.h"
#include "engine/render/PictureDecoder.h"
#include "platform/JsonDepth.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/SceneManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

void IAssetLoader::Unsupported(const char* kind, const std::string& address, LoadFailed onFailed) {
    std::string reason = std::string("This asset loader cannot load a ") + kind + ": \"" + address + "\"";
    Log::Error(reason);
    if (onFailed)
        Platform::MainThread().Post([onFailed = std::move(onFailed), reason = std::move(reason)] { onFailed(reason); });
}

namespace engine {
struct AssetLoader::State {
    std::string root;
    TextureCache textures;
    std::map<std::string, SpriteSheet> sheets;  // parsed indexes by address
    std::map<std::string, ObjectFactory> factories;
    std::set<std::string> checkedSheets;
    std::unique_ptr<PictureDecoder> decoder;  // window runs: pictures decode off the main thread
    // Pictures asked for and not yet handed out (a scene that was just built
    // asks for what the last one showed): a release keeps them.
    std::map<std::string, int> pendingPictures;  // by file
    std::map<std::string, int> pendingSheets;    // by address
    // Pictures on the decoding thread, with everyone waiting for each: a
    // picture asked for again before it is decoded is decoded once.
    using Waiting = std::vector<std::function<void(std::shared_ptr<Texture>, const std::string& why)>>;
    std::map<std::string, std::shared_ptr<Waiting>> decoding;  // by file
    // Pictures fetched ahead for a screen about to be built: a release keeps
    // them until that screen asks for them (or the next prefetch replaces them).
    std::set<std::string> prefetched;  // by file
    size_t decodes = 0;                // pictures decoded (or tried), for the bench's report
    AssetLoader::DecodedAtOnce decodedAtOnce;
    // What each scene asked for in its first second, for PrefetchScene.
    std::map<std::string, std::set<std::string>> sceneAsks;  // addresses by scene
    std::string askingScene;
    double askingSince = 0;
    // Requests for pictures and sheets are numbered as they are made. A load
    // that failed keeps its reason with the number of the last request made
    // before it failed: the requests up to that one were waiting for it and
    // get its answer without another try or another log line; a later request
    // tries again.
    uint64_t asks = 0;
    struct FailedLoad {
        std::string why;
        uint64_t lastWaiting;
    };
    std::map<std::string, FailedLoad> failed;  // by picture file, or "sheet:" and the address

    // The reason of the failed load the request `ask` was waiting for, or nullptr.
    const std::string* FailureFor(const std::string& key, uint64_t ask) const {
        auto it = failed.find(key);
        return it != failed.end() && ask <= it->second.lastWaiting ? &it->second.why : nullptr;
    }
    void LoadFailed(const std::string& key, const std::string& why) { failed[key] = {why, asks}; }

    std::string Path(std::string_view relative) const { return AssetPath::Join(root, relative); }
};

namespace {
using State = AssetLoader::State;

bool IsFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsDir(const std::string& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool CheckAddress(const std::string& address, const char* kind) {
    if (AssetPath::IsSafeRelative(address)) return true;
    Log::Error(std::string("Not a valid ") + kind + " address: \"" + address + "\"");
    return false;
}

// Logs a failed text load and keeps its message for the caller's answer.
std::optional<std::string> Failed(std::string& why, std::string message) {
    Log::Error(message);
    why = std::move(message);
    return std::nullopt;
}

// A folder of table files as one JSON object keyed by file name (without .json).
std::optional<std::string> CombineTables(const std::string& dir, const std::string& address, std::string& why) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
    if (files.empty()) {
        return Failed(why, "Asset not found: \"" + address + "\" (no table files in " + dir + ")");
    }
    std::sort(files.begin(), files.end());
    nlohmann::ordered_json all = nlohmann::ordered_json::object();
    for (const fs::path& f : files) {
        auto text = ReadFile(f.string());
        if (!text) {
            return Failed(why, "Asset \"" + address + "\": cannot read " + f.string());
        }
        auto j = ParseShallowJson<nlohmann::ordered_json>(*text);
        if (j.is_discarded()) {
            return Failed(why, "Asset \"" + address + "\": " + f.filename().string() + " is not valid JSON");
        }
        all[f.stem().string()] = std::move(j);
    }
    return all.dump();
}

std::optional<std::string> Text(State& s, const std::string& address, std::string& why) {
    if (!CheckAddress(address, "text asset")) {
        why = "Not a valid text asset address: \"" + address + "\"";
        return std::nullopt;
    }
    const std::string bundled = s.Path("master/" + address + ".json");
    if (IsFile(bundled)) {
        if (auto t = ReadFile(bundled)) return t;
        return Failed(why, "Asset \"" + address + "\": cannot read " + bundled);
    }
    for (const std::string& dir : {s.Path("master/" + address), address == "GameMaster" ? s.Path("master") : ""}) {
        if (dir.empty() || !IsDir(dir)) continue;
        if (auto t = CombineTables(dir, address, why)) return t;
        return std::nullopt;
    }
    for (const std::string& p : {s.Path(address), s.Path(address + ".json"), s.Path(address + ".txt")}) {
        if (!IsFile(p)) continue;
        if (auto t = ReadFile(p)) return t;
        return Failed(why, "Asset \"" + address + "\": cannot read " + p);
    }
    return Failed(why, "Asset not found: \"" + address + "\"");
}

std::string PicturePath(const State& s, const std::string& address) {
    bool hasExt = address.size() > 4 && address.compare(address.size() - 4, 4, ".png") == 0;
    return s.Path("art/" + address + (hasExt ? "" : ".png"));
}

bool IsCancelled(const std::string& reason) { return reason.rfind(IAssetLoader::CancelledReason, 0) == 0; }

// The reason of a load that is given up because the loader has gone.
std::string LoaderGone(const std::string& address) {
    std::string reason = std::string(IAssetLoader::CancelledReason) + ": the asset loader closed before \"" + address +
                         "\" was answered";
    Log::Info(reason);
    return reason;
}

// The file of a picture address; "" after a logged error (its message in why).
std::string PictureFile(const State& s, const std::string& address, const char* kind, std::string& why) {
    if (!CheckAddress(address, kind)) {
        why = std::string("Not a valid ") + kind + " address: \"" + address + "\"";
        return "";
    }
    std::string path = PicturePath(s, address);
    if (!IsFile(path)) {
        why = std::string("Asset not found (") + kind + "): \"" + address + "\"";
        Log::Error(why);
        return "";
    }
    return path;
}

// The picture, or nullptr and the logged reason.
using PictureDone = std::function<void(std::shared_ptr<Texture>, const std::string& why)>;

// Hands the picture at path to then, exactly once: from the cache, decoded at
// once, or decoded on the worker (then runs in a later frame). After a failure
// (logged) then gets nullptr and the reason; a decode the worker dropped, or
// whose loader has gone, is a cancelled one. ask: the request's number (see
// State::asks); a request that was waiting for a decode that failed shares
// its answer.
void WithPicture(const std::shared_ptr<State>& state, const std::string& path, const std::string& address,
                 const char* kind, bool allowWorker, uint64_t ask, PictureDone then) {
    state->prefetched.erase(path);  // asked for: the holder keeps it from now on
    if (auto t = state->textures.Find(path)) {
        then(t, "");
        return;
    }
    if (const std::string* why = state->FailureFor(path, ask)) return then(nullptr, *why);
    auto finish = [path, address, kind](State& s, std::shared_ptr<Texture> t, const std::string& error,
                                        const PictureDone& done) {
        if (t) {
            s.failed.erase(path);
            return done(s.textures.Insert(path, std::move(t)), "");
        }
        if (IsCancelled(error)) {
            Log::Info(error);
            return done(nullptr, error);
        }
        Log::Error(error);
        std::string why = std::string("Asset cannot be decoded (") + kind + "): \"" + address + "\"";
        Log::Error(why);
        s.LoadFailed(path, why);
        done(nullptr, why);
    };
    if (allowWorker && state->decoder) {
        auto [waiting, first] = state->decoding.try_emplace(path, std::make_shared<State::Waiting>());
        waiting->second->push_back(std::move(then));
        if (!first) return;  // on its way already: answered with the others
        std::weak_ptr<State> weak = state;
        ++state->decodes;
        std::shared_ptr<State::Waiting> waiters = waiting->second;
        state->decoder->Decode(
            path, address, [weak, finish, path, address, waiters](std::shared_ptr<Texture> t, const std::string& e) {
                auto answer = [waiters](std::shared_ptr<Texture> done, const std::string& why) {
                    for (PictureDone& each : *waiters) each(done, why);
                };
                auto s = weak.lock();
                if (!s) return answer(nullptr, LoaderGone(address));
                s->decoding.erase(path);
                finish(*s, std::move(t), e, answer);
            });
        return;
    }
    std::string error;
    ++state->decodes;
    auto t = Texture::Decode(path, address, &error);
    if (t && state->decodedAtOnce) state->decodedAtOnce(t);
    finish(*state, std::move(t), error, then);
}

// The parsed index of a sheet (read once) and the file of its picture;
// nullptr after a logged error (its message in why).
const SpriteSheet* SheetIndex(State& s, const std::string& address, std::string* picture, std::string& why) {
    auto fail = [&why](std::string message) -> const SpriteSheet* {
        Log::Error(message);
        why = std::move(message);
        return nullptr;
    };
    if (!AssetPath::IsSafeRelative(address)) return fail("Not a valid sprite sheet address: \"" + address + "\"");
    const std::string index = s.Path("art/" + address + ".json");
    auto it = s.sheets.find(address);
    if (it == s.sheets.end()) {
        if (!IsFile(index)) return fail("Asset not found (sprite sheet): \"" + address + "\"");
        auto text = ReadFile(index);
        if (!text) return fail("Asset cannot be read (sprite sheet): \"" + address + "\"");
        std::string error;
        std::vector<std::string> problems;
        auto sheet = SpriteSheet::Parse(*text, address, &error, &problems);
        for (const auto& p : problems) Log::Error(p);
        if (!sheet) return fail(error);
        it = s.sheets.emplace(address, std::move(*sheet)).first;
    }
    *picture = AssetPath::Join(fs::path(index).parent_path().string(), it->second.Image());
    if (!IsFile(*picture)) {
        std::string image = it->second.Image();
        s.sheets.erase(it);
        return fail("Asset not found (picture of sprite sheet \"" + address + "\"): " + image);
    }
    return &it->second;
}

// Every sprite of a sheet whose picture is loaded; nullopt after a logged error.
std::optional<std::vector<Sprite>> CutSheet(State& s, const std::string& address,
                                            const std::shared_ptr<Texture>& texture) {
    auto it = s.sheets.find(address);
    if (!texture || it == s.sheets.end()) return std::nullopt;
    const SpriteSheet& sheet = it->second;
    // A sheet's problems are reported once, not at every load.
    bool first = s.checkedSheets.insert(address).second;
    if (first && ((sheet.Width() && sheet.Width() != texture->Width()) ||
                  (sheet.Height() && sheet.Height() != texture->Height())))
        Log::Warning("Sprite sheet \"" + address + "\": its index gives another size than its picture");
    std::vector<std::string> problems;
    auto sprites = sheet.Cut(texture, first ? &problems : nullptr);
    for (const auto& p : problems) Log::Error(p);
    return sprites;
}

// Answers then with the sheet's sprites, or failed with the logged reason:
// exactly one of them, once. ask: the request's number (see WithPicture).
void LoadSheet(const std::shared_ptr<State>& state, const std::string& address, bool allowWorker, uint64_t ask,
               std::function<void(std::vector<Sprite>)> then, std::function<void(const std::string&)> failed) {
    const std::string key = "sheet:" + address;
    if (const std::string* why = state->FailureFor(key, ask)) return failed(*why);
    std::string picture, why;
    if (!SheetIndex(*state, address, &picture, why)) {
        state->LoadFailed(key, why);
        return failed(why);
    }
    state->failed.erase(key);
    std::weak_ptr<State> weak = state;
    WithPicture(state, picture, address, "sprite sheet", allowWorker, ask,
                [weak, address, then = std::move(then), failed = std::move(failed)](std::shared_ptr<Texture> t,
                                                                                    const std::string& why) {
                    if (!t) return failed(why);
                    auto s = weak.lock();
                    if (!s) return failed(LoaderGone(address));
                    if (auto sprites = CutSheet(*s, address, t)) return then(std::move(*sprites));
                    // The index went away while its picture was decoding (a reload of the sheet failed).
                    std::string gone = "Sprite sheet \"" + address + "\" has no index any more";
                    Log::Error(gone);
                    failed(gone);
                });
}

constexpr double kSceneAskSeconds = 1.0;

// Remembers an address a scene asks for while it is being built and in its first second.
void Remember(State& s, const std::string& address) {
    const IClock* clock = Platform::Services().clock;
    const double now = clock ? clock->RealtimeSinceStartup() : 0;
    const std::string scene = SceneManager::ActiveSceneName();
    if (scene != s.askingScene) {
        s.askingScene = scene;
        s.askingSince = now;
        s.sceneAsks[scene].clear();  // what it asks for this time
    }
    if (now - s.askingSince <= kSceneAskSeconds) s.sceneAsks[scene].insert(address);
}

// Counts a request from when it is made until its answer's job has run.
void Asked(std::map<std::string, int>& counts, const std::string& key) { ++counts[key]; }
void Answered(std::map<std::string, int>& counts, const std::string& key) {
    auto it = counts.find(key);
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
}

// Runs job in a later frame if the loader still exists then; else the load is
// cancelled and onFailed gets that answer.
template <class Job>
void Later(const std::shared_ptr<State>& state, const std::string& address, IAssetLoader::LoadFailed onFailed,
           Job job) {
    std::weak_ptr<State> weak = state;
    Platform::MainThread().Post([weak, address, onFailed = std::move(onFailed), job = std::move(job)]() mutable {
        if (auto s = weak.lock()) return job(s, onFailed);
        const std::string reason = LoaderGone(address);
        if (onFailed) onFailed(reason);
    });
}

// The one failure answer of a load (the reason is logged already).
void Fail(const IAssetLoader::LoadFailed& onFailed, const std::string& reason) {
    if (onFailed) onFailed(reason);
}
}  // namespace

AssetLoader::AssetLoader(std::string root) : state_(std::make_shared<State>()) { state_->root = std::move(root); }
AssetLoader::~AssetLoader() = default;

const std::string& AssetLoader::Root() const { return state_->root; }

std::optional<std::string> AssetLoader::ReadTextNow(const std::string& address) const {
    std::string why;
    return Text(*state_, address, why);
}

std::optional<std::string> AssetLoader::LoadText(const std::string& address) {
    std::string why;
    return Text(*state_, address, why);
}
std::shared_ptr<Texture> AssetLoader::LoadTexture(const std::string& address) {
    std::string why;
    std::string path = PictureFile(*state_, address, "texture", why);
    std::shared_ptr<Texture> out;
    if (!path.empty())
        WithPicture(state_, path, address, "texture", false, ++state_->asks,
                    [&](std::shared_ptr<Texture> t, const std::string&) { out = t; });
    return out;
}

std::optional<std::vector<Sprite>> AssetLoader::LoadSprites(const std::string& address) {
    std::optional<std::vector<Sprite>> out;
    LoadSheet(
        state_, address, false, ++state_->asks, [&](std::vector<Sprite> sprites) { out = std::move(sprites); },
        [](const std::string&) {});
    return out;
}

namespace {
Sprite ResourceSprite(const std::shared_ptr<Texture>& t, const std::string& path) {
    Sprite sprite = Sprite::WholeTexture(t, {0.5f, 0.5f});
    sprite.name = fs::path(path).stem().string();
    return sprite;
}
}  // namespace

std::optional<Sprite> AssetLoader::LoadResourceSprite(const std::string& path) {
    std::string why;
    std::string file = PictureFile(*state_, path, "resource sprite", why);
    std::optional<Sprite> out;
    if (!file.empty())
        WithPicture(state_, file, path, "resource sprite", false, ++state_->asks,
                    [&](std::shared_ptr<Texture> t, const std::string&) {
                        if (t) out = ResourceSprite(t, path);
                    });
    return out;
}

void AssetLoader::LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded,
                                LoadFailed onFailed) {
    Later(state_, address, std::move(onFailed),
          [address, onLoaded = std::move(onLoaded)](const std::shared_ptr<State>& s, const LoadFailed& failed) {
              std::string why;
              if (auto text = Text(*s, address, why)) {
                  if (onLoaded) onLoaded(*text);
              } else {
                  Fail(failed, why);
              }
          });
}

namespace {
// A picture asked for in the background: counted as pending until its answer,
// found in the asset folder and decoded (on a worker when there is one) in a
// later frame, then handed to `onTexture`, or its failure to `onFailed`.
void LoadPictureLater(const std::shared_ptr<State>& state, const std::string& address, const char* kind,
                      IAssetLoader::LoadFailed onFailed, std::function<void(std::shared_ptr<Texture>)> onTexture) {
    const std::string key = PicturePath(*state, address);
    const uint64_t ask = ++state->asks;
    Asked(state->pendingPictures, key);
    Remember(*state, address);
    Later(state, address, std::move(onFailed),
          [address, key, kind, ask, onTexture = std::move(onTexture)](const std::shared_ptr<State>& s,
                                                                      const IAssetLoader::LoadFailed& failed) {
              std::string why;
              std::string file;
              if (const std::string* earlier = s->FailureFor(key, ask)) {
                  why = *earlier;  // waiting for a load that failed: its answer, logged once
              } else {
                  file = PictureFile(*s, address, kind, why);
                  if (file.empty()) s->LoadFailed(key, why);
              }
              if (file.empty()) {
                  Fail(failed, why);
              } else {
                  WithPicture(s, file, address, kind, true, ask,
                              [onTexture, failed](std::shared_ptr<Texture> t, const std::string& why) {
                                  if (!t) return Fail(failed, why);
                                  onTexture(t);
                              });
              }
              Answered(s->pendingPictures, key);
          });
}
}  // namespace

void AssetLoader::LoadTextureAsync(const std::string& address, std::function<void(std::shared_ptr<ITexture>)> onLoaded,
                                   LoadFailed onFailed) {
    LoadPictureLater(state_, address, "texture", std::move(onFailed), [onLoaded = std::move(onLoaded)](auto t) {
        if (onLoaded) onLoaded(t);
    });
}

void AssetLoader::LoadSpritesAsync(const std::string& address, std::function<void(const std::vector<Sprite>&)> onLoaded,
                                   LoadFailed onFailed) {
    const uint64_t ask = ++state_->asks;
    Asked(state_->pendingSheets, address);
    Remember(*state_, address);
    Later(state_, address, std::move(onFailed),
          [address, ask, onLoaded = std::move(onLoaded)](const std::shared_ptr<State>& s, const LoadFailed& failed) {
              LoadSheet(
                  s, address, true, ask,
                  [onLoaded](std::vector<Sprite> sprites) {
                      if (onLoaded) onLoaded(sprites);
                  },
                  [failed](const std::string& why) { Fail(failed, why); });
              Answered(s->pendingSheets, address);
          });
}

void AssetLoader::LoadResourceSpriteAsync(const std::string& path, std::function<void(const Sprite&)> onLoaded,
                                          LoadFailed onFailed) {
    LoadPictureLater(state_, path, "resource sprite", std::move(onFailed),
                     [path, onLoaded = std::move(onLoaded)](auto t) {
                         if (onLoaded) onLoaded(ResourceSprite(t, path));
                     });
}

void AssetLoader::DecodeInBackground(bool enabled, int workers) {
    if (!enabled) {
        state_->decoder.reset();
        return;
    }
    if (!state_->decoder) state_->decoder = std::make_unique<PictureDecoder>(Platform::MainThread(), workers);
}

void AssetLoader::OnDecodedAtOnce(DecodedAtOnce then) { state_->decodedAtOnce = std::move(then); }

void AssetLoader::Prefetch(const std::vector<std::string>& addresses) {
    State& s = *state_;
    if (!s.decoder) return;  // decoding at once: a picture is decoded when it is asked for
    s.prefetched.clear();
    for (const std::string& address : addresses) {
        std::string file, why;
        if (AssetPath::IsSafeRelative(address) && IsFile(s.Path("art/" + address + ".json"))) {
            if (!SheetIndex(s, address, &file, why)) continue;
        } else {
            file = PictureFile(s, address, "picture", why);
            if (file.empty()) continue;
        }
        if (!s.textures.Contains(file) && !s.decoding.count(file))
            WithPicture(state_, file, address, "picture", true, ++state_->asks,
                        [](std::shared_ptr<Texture>, const std::string&) {});
        s.prefetched.insert(file);
    }
}

void AssetLoader::PrefetchScene(const std::string& sceneName) {
    auto it = state_->sceneAsks.find(sceneName);
    if (it == state_->sceneAsks.end() || !state_->decoder) return;
    Prefetch(std::vector<std::string>(it->second.begin(), it->second.end()));
}

std::vector<std::shared_ptr<Texture>> AssetLoader::PrefetchedPictures() const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& file : state_->prefetched)
        if (auto t = state_->textures.Find(file)) out.push_back(std::move(t));
    return out;
}

std::vector<std::shared_ptr<Texture>> AssetLoader::LoadedPictures() const {
    std::vector<std::shared_ptr<Texture>> out = PrefetchedPictures();
    for (std::shared_ptr<Texture>& t : state_->textures.All())
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(std::move(t));
    return out;
}

size_t AssetLoader::PicturesOnTheWay() const {
    const State& s = *state_;
    size_t n = s.decoding.size();
    for (const auto& [file, count] : s.pendingPictures) n += static_cast<size_t>(count);
    for (const auto& [address, count] : s.pendingSheets) n += static_cast<size_t>(count);
    return n;
}

void AssetLoader::RegisterObjectFactory(const std::string& address, ObjectFactory factory) {
    if (!factory) {
        state_->factories.erase(address);
        return;
    }
    state_->factories[address] = std::move(factory);
}

void AssetLoader::InstantiateAsync(const std::string& address, std::function<void(GameObject&)> onCreated,
                                   LoadFailed onFailed) {
    Later(state_, address, std::move(onFailed),
          [address, onCreated = std::move(onCreated)](const std::shared_ptr<State>& s, const LoadFailed& failed) {
              auto it = s->factories.find(address);
              if (it == s->factories.end()) {
                  const std::string why = "Asset not found (object): \"" + address + "\"";
                  Log::Error(why);
                  return Fail(failed, why);
              }
              ObjectFactory factory = it->second;  // the factory may register others
              GameObject& obj = factory();
              if (onCreated) onCreated(obj);
          });
}

bool AssetLoader::Exists(const std::string& address) const {
    const State& s = *state_;
    if (s.factories.count(address)) return true;
    if (!AssetPath::IsSafeRelative(address)) return false;
    if (IsFile(s.Path("master/" + address + ".json")) || IsDir(s.Path("master/" + address))) return true;
    if (address == "GameMaster" && IsDir(s.Path("master"))) return true;
    return IsFile(PicturePath(s, address)) || IsFile(s.Path("art/" + address + ".json")) || IsFile(s.Path(address)) ||
           IsFile(s.Path(address + ".json")) || IsFile(s.Path(address + ".txt"));
}

size_t AssetLoader::ReleaseUnused() {
    State& s = *state_;
    std::set<std::string> keep = s.prefetched;
    for (const auto& [file, count] : s.pendingPictures) keep.insert(file);
    for (const auto& [address, count] : s.pendingSheets)
        if (auto it = s.sheets.find(address); it != s.sheets.end())
            keep.insert(AssetPath::Join(fs::path(s.Path("art/" + address + ".json")).parent_path().string(),
                                        it->second.Image()));
    size_t n = s.textures.ReleaseUnused(keep);
    if (n) {
        Log::Info("Unloaded " + std::to_string(n) + " unused pictures");
        // Their pages go back to the system now, before the next screen's pictures are decoded.
        Allocator::ReturnFreePages();
    }
    return n;
}

size_t AssetLoader::LoadedTextures() const { return state_->textures.Size(); }

size_t AssetLoader::PicturesDecoded() const { return state_->decodes; }
}  // namespace engine
