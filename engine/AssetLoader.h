#pragma once
#include "engine/render/SpriteSheet.h"
#include "engine/render/TextureCache.h"
#include "platform/AssetLoader.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
// Serves assets from the baked asset folder:
//   texture "cloth"          -> <root>/art/cloth.png
//   sprite sheet "thumb_X"   -> <root>/art/thumb_X.json and the picture it names
//   resource sprite "A/B/0"  -> <root>/art/A/B/0.png
//   text "GameMaster"        -> <root>/master/GameMaster.json (or, when there
//                               is no bundle, every table file of <root>/master
//                               as one object keyed by table name)
// Every request is answered exactly once (see IAssetLoader) through the
// main-thread queue in a later frame; the file work happens then too (or on the
// decoding thread, see DecodeInBackground), so nothing runs inside the request.
// A missing or malformed asset is logged with its address and answered to
// onFailed with that message. Addresses that leave the asset folder are refused
// the same way.
class AssetLoader final : public IAssetLoader {
public:
    explicit AssetLoader(std::string root);
    ~AssetLoader() override;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    const std::string& Root() const;
    // A text asset read from the folder at once, as LoadTextAsync would hand
    // it over; nothing when it cannot be read. Reads files only, so any
    // thread may ask (to work on a text ahead of its load).
    std::optional<std::string> ReadTextNow(const std::string& address) const;

    // IAssetLoader
    void LoadTextAsync(const std::string& address, std::function<void(const std::string&)> onLoaded,
                       LoadFailed onFailed = nullptr) override;
    bool Exists(const std::string& address) const override;
    void LoadTextureAsync(const std::string& address, std::function<void(std::shared_ptr<ITexture>)> onLoaded,
                          LoadFailed onFailed = nullptr) override;
    void LoadSpritesAsync(const std::string& address, std::function<void(const std::vector<Sprite>&)> onLoaded,
                          LoadFailed onFailed = nullptr) override;
    void LoadResourceSpriteAsync(const std::string& path, std::function<void(const Sprite&)> onLoaded,
                                 LoadFailed onFailed = nullptr) override;
    void RegisterObjectFactory(const std::string& address, ObjectFactory factory) override;
    void InstantiateAsync(const std::string& address, std::function<void(GameObject&)> onCreated,
                          LoadFailed onFailed = nullptr) override;
    size_t ReleaseUnused() override;
    // Prefetches the pictures the scene asked for in its first second the
    // last time it was shown (nothing on its first visit).
    void PrefetchScene(const std::string& sceneName) override;

    // The same loads, at once (engine code and tests). They log and return
    // nothing on failure.
    std::optional<std::string> LoadText(const std::string& address);
    std::shared_ptr<Texture> LoadTexture(const std::string& address);
    std::optional<std::vector<Sprite>> LoadSprites(const std::string& address);
    std::optional<Sprite> LoadResourceSprite(const std::string& path);

    // Pictures currently loaded.
    size_t LoadedTextures() const;
    // Pictures decoded so far (each decode counts, a picture decoded again after its release too).
    size_t PicturesDecoded() const;

    // Window runs: decode pictures on worker threads (their answers then come
    // a frame or more later, when decoding is done; a picture asked for again
    // while it is decoded is decoded once). Off by default and in headless
    // runs, where every answer comes in the next frame. Needs the main-thread
    // queue installed. Turning it off cancels the pictures still waiting for
    // a worker (their loads answer onFailed, cancelled).
    void DecodeInBackground(bool enabled, int workers = 1);

    // Runs with every picture decoded at once (headless runs, where nothing
    // decodes in the background), right after its decode and before anyone
    // gets it: the game uploads it to its renderer there. A picture is held
    // twice while it is uploaded; uploaded one by one as they are decoded, a
    // screen's pictures are not all waiting decoded while the first of them
    // (often a full-screen background) is copied. Empty: nothing runs.
    using DecodedAtOnce = std::function<void(const std::shared_ptr<Texture>&)>;
    void OnDecodedAtOnce(DecodedAtOnce then);

    // Starts decoding the pictures of these sheets or textures on the workers
    // now, ahead of the screen that will ask for them (the title at launch,
    // the next screen while the cover closes); a release keeps them until
    // that screen asks. Replaces the pictures of an earlier prefetch that were
    // never asked for. Does nothing while pictures decode at once.
    void Prefetch(const std::vector<std::string>& addresses);

    // Pictures and sheets asked for and not answered yet, and pictures still
    // decoding (prefetched ones too): 0 once a screen has all it asked for.
    size_t PicturesOnTheWay() const;

    // The prefetched pictures that are decoded and not asked for yet (the
    // window uploads them to the renderer a few a frame while the cover is
    // closed, so the first frame of the new screen does not upload them all).
    std::vector<std::shared_ptr<Texture>> PrefetchedPictures() const;
    // Every picture loaded now, the prefetched ones first (a screen may hold
    // one it has not drawn yet: the window uploads those behind the cover too).
    std::vector<std::shared_ptr<Texture>> LoadedPictures() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};
}  // namespace engine
