#pragma once
// Puts sprites cut from sprite sheets into UI images and scene sprites. Each of
// the two pipelines (images, scene sprites) works through its queue oldest
// first and keeps every sprite it has loaded: a request for the sheet loaded
// last is served from the cache at once, a request for another sheet loads
// that sheet (appending its sprites to the cache) and then goes on. The two
// pipelines never share a cache. A sheet that cannot be loaded answers so:
// the requests waiting for it are dropped (logged once) and the queue goes on;
// a later request for that sheet tries it again.
//
// One loader lives for the whole process (the first one placed in a scene; a
// later copy removes just its component). The image pipeline's cache (the
// thumbnail sheets of the collection and costume lists) is emptied when the
// screen changes, so those sheets stay in memory only while an image still
// shows one of their sprites; the sprite pipeline (the character) keeps its
// cache through the screens that show her and empties it on the others.
// Main thread only.
#include "core/SceneSingleton.h"
#include "platform/Sprite.h"
#include "presentation/ImagePack.h"
#include "presentation/SpritePack.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class ImageLoader : public SceneSingleton<ImageLoader, SingletonRule::KeepFirstComponent> {
public:
    std::deque<ImagePack> loadImageList;    // oldest first
    std::deque<SpritePack> loadSpriteList;  // oldest first
    std::string cacheImageSheetPath;        // the sheet loaded last for images; "" before the first
    std::string cacheSpriteSheetPath;       // the sheet loaded last for scene sprites; "" before the first
    // Every sprite each pipeline has loaded, in load order (the image
    // pipeline's since the last ForgetImageCache).
    std::shared_ptr<std::vector<Sprite>> cacheImages = std::make_shared<std::vector<Sprite>>();
    std::shared_ptr<std::vector<Sprite>> cacheSprites = std::make_shared<std::vector<Sprite>>();
    bool isLoadingImage = false;   // the image pipeline is working through its queue
    bool isLoadingSprite = false;  // the sprite pipeline is working through its queue

    // Queues a request and starts the pipeline when it is idle. A request for
    // the cached sheet is served before the call returns; otherwise the sprite
    // arrives in a later frame. A sprite name the sheets do not hold leaves the
    // target without a sprite.
    void LoadImageAsync(Image* _image, const std::string& _sheetpath, const std::string& _spritePath);
    void LoadSpriteAsync(SpriteRenderer* _sprite, const std::string& _sheetPath, const std::string& _spritePath);

    // Empties the image pipeline's cache: the next image request loads its
    // sheet again (at no decoding cost while an image still shows it).
    // Called when the screen changes.
    void ForgetImageCache();
    // The same for the sprite pipeline (the character's sheets). Called when
    // a screen that does not show the character is entered; the way back
    // decodes her sheets ahead while the cover closes.
    void ForgetSpriteCache();

    // Works through the queue until it is empty or a sheet has to be loaded.
    void LoadingImage();
    void LoadingSprite();

    // How many sheet loads each pipeline has asked the asset loader for.
    int ImageSheetLoads() const { return imageSheetLoads_; }
    int SpriteSheetLoads() const { return spriteSheetLoads_; }

private:
    // One pipeline's loop; image = true for the UI pipeline.
    template <class Pack>
    void Work(std::deque<Pack>& queue, bool image);
    void StartSheetLoad(bool image, const std::string& sheet);
    void SheetLoaded(bool image, const std::string& sheet, const std::vector<Sprite>& sprites);
    void SheetFailed(bool image, const std::string& sheet, const std::string& reason);
    // Removes every waiting request for sheet; returns how many there were.
    size_t DropSheet(bool image, const std::string& sheet);
    void Resume(bool image) { image ? LoadingImage() : LoadingSprite(); }

    int imageSheetLoads_ = 0;
    int spriteSheetLoads_ = 0;
};
