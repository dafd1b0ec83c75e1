/*
 * Feeds sheet sprites to images and scene renderers through two queues that share one template
 * loop, Work. Work serves requests from the cache until the first one needs another sheet, then
 * starts that load and returns. The answer comes back through SheetLoaded or SheetFailed, and both
 * call Resume to enter Work again. The loading flag stays true across that wait, so new requests
 * only join the queue meanwhile.
 */
#include "presentation/ImageLoader.h"

#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>

namespace {
// These overload pairs hide the different target fields of the two packs, so that Work can be
// written once for both.
Component* TargetOf(const ImagePack& p) { return p.TargetImage.Get(); }
Component* TargetOf(const SpritePack& p) { return p.TargetSprite.Get(); }
// Dereferences the target without a test; Work calls it only after TargetOf has found the target
// alive.
void Assign(const ImagePack& p, const Sprite& s) { p.TargetImage->sprite = s; }
void Assign(const SpritePack& p, const Sprite& s) { p.TargetSprite->sprite = s; }

// The first sprite of that name, or no sprite.
Sprite Named(const std::vector<Sprite>& cache, const std::string& name) {
    // The cache holds sprites of several sheets in load order, so when two sheets use the same
    // name the one loaded earlier wins.
    for (const Sprite& s : cache)
        if (s.name == name) return s;
    return Sprite{};
}

// The cache as the log shows it: its size and the first few names.
std::string DescribeCache(const std::vector<Sprite>& cache) {
    // Ten sprites named a to j give "[10 sprites: a, b, c, d, e, f, g, h, ...]"; an empty cache
    // gives "[0 sprites]".
    std::string line = "[" + std::to_string(cache.size()) + " sprites";
    const size_t shown = std::min<size_t>(cache.size(), 8);
    for (size_t i = 0; i < shown; ++i) line += (i ? ", " : ": ") + cache[i].name;
    if (cache.size() > shown) line += ", ...";
    return line + "]";
}

const char* LoopName(bool image) { return image ? "[LoadingImage]" : "[LoadingSprite]"; }
}  // namespace

void ImageLoader::LoadImageAsync(Image* _image, const std::string& _sheetpath, const std::string& _spritePath) {
    // Queued before the flag is tested, so a running pipeline finds the request when it comes back
    // to its queue.
    loadImageList.push_back(ImagePack{MakeRef(_image), _sheetpath, _spritePath});
    if (isLoadingImage) return;
    isLoadingImage = true;
    LoadingImage();
}

void ImageLoader::LoadSpriteAsync(SpriteRenderer* _sprite, const std::string& _sheetPath,
                                  const std::string& _spritePath) {
    loadSpriteList.push_back(SpritePack{MakeRef(_sprite), _sheetPath, _spritePath});
    if (isLoadingSprite) return;
    isLoadingSprite = true;
    LoadingSprite();
}

void ImageLoader::ForgetImageCache() {
    // (A sheet loading now still fills the cache when it answers.)
    cacheImages->clear();
    cacheImages->shrink_to_fit();
    // The path has to go together with the sprites. If it stayed, the next request for that sheet
    // would count as cached and find nothing in the empty vector.
    cacheImageSheetPath.clear();
}

void ImageLoader::ForgetSpriteCache() {
    cacheSprites->clear();
    cacheSprites->shrink_to_fit();
    cacheSpriteSheetPath.clear();
}

void ImageLoader::LoadingImage() { Work(loadImageList, true); }
void ImageLoader::LoadingSprite() { Work(loadSpriteList, false); }

template <class Pack>
void ImageLoader::Work(std::deque<Pack>& queue, bool image) {
    std::string& cachePath = image ? cacheImageSheetPath : cacheSpriteSheetPath;
    const std::vector<Sprite>& cache = *(image ? cacheImages : cacheSprites);
    while (!queue.empty()) {
        // A copy, not a reference, because pop_front destroys the element while the request's
        // fields may still be needed.
        const Pack request = queue.front();
        if (!TargetOf(request)) {
            Log::Info("対象のイメージが見つかりません");
            queue.pop_front();
            continue;
        }
        if (request.LoadSheetPath.empty()) {
            Log::Error(std::string(LoopName(image)) + " Path null Error: no sheet for \"" + request.LoadSpritePath +
                       "\"; the request is dropped");
            queue.pop_front();
            continue;
        }
        // Only the sheet loaded last counts as cached. Requests for sheets A, B, A cause three
        // loads, even though A's sprites are still in the cache.
        if (cachePath != request.LoadSheetPath) {
            // A sheet that failed before is tried again: the failure may
            // have been a passing one (a busy disk, a sheet installed late).
            StartSheetLoad(image, request.LoadSheetPath);
            return;  // the request stays first until its sheet answers
        }
        Log::Info("キャッシュから読み込み");
        if (image) Log::Info(DescribeCache(cache));
        Assign(request, Named(cache, request.LoadSpritePath));
        queue.pop_front();
    }
    // Reached only with an empty queue; the early return above leaves the flag set. Clearing it
    // lets the next request start the loop again.
    Log::Info(image ? "Imageの読み込みを終了します" : "Spriteの読み込みを終了します");
    (image ? isLoadingImage : isLoadingSprite) = false;
}

void ImageLoader::StartSheetLoad(bool image, const std::string& sheet) {
    ++(image ? imageSheetLoads_ : spriteSheetLoads_);
    // Shared by the load and the success callback, so the vector lives until the answer arrives.
    // The cache itself is untouched until then.
    auto fresh = std::make_shared<std::vector<Sprite>>();
    Ref<ImageLoader> self = MakeRef(this);
    // Exactly one of the two answers comes; a loader that has gone takes neither.
    TavloExtensions::LoadSplitSprites(
        fresh, sheet,
        [self, fresh, image, sheet] {
            if (ImageLoader* loader = self.Get()) loader->SheetLoaded(image, sheet, *fresh);
        },
        [self, image, sheet](const std::string& reason) {
            if (ImageLoader* loader = self.Get()) loader->SheetFailed(image, sheet, reason);
        });
}

void ImageLoader::SheetLoaded(bool image, const std::string& sheet, const std::vector<Sprite>& sprites) {
    Log::Info("キャッシュにマルチ画像を保存");
    std::vector<Sprite>& cache = *(image ? cacheImages : cacheSprites);
    // Appends without looking for duplicates, so a sheet loaded twice is in the cache twice and
    // lookups find the first copy.
    cache.insert(cache.end(), sprites.begin(), sprites.end());
    (image ? cacheImageSheetPath : cacheSpriteSheetPath) = sheet;
    if (image) Log::Info("キャッシュImage:" + std::to_string(cache.size()));
    // The path now matches the request left at the front, so the loop serves it and goes on.
    Resume(image);
}

void ImageLoader::SheetFailed(bool image, const std::string& sheet, const std::string& reason) {
    (void)reason;  // the asset loader has logged it
    // The requests waiting for this sheet now are dropped; a later one tries again.
    const size_t dropped = DropSheet(image, sheet);
    // The drop has to come before Resume: a request left at the front would start the same load
    // again at once.
    Log::Error(std::string(LoopName(image)) + " Error: sprite sheet \"" + sheet + "\" did not load; " +
               std::to_string(dropped) + " request(s) dropped");
    Resume(image);
}

size_t ImageLoader::DropSheet(bool image, const std::string& sheet) {
    // A generic lambda, since the two queues hold different pack types. remove_if keeps the order
    // of the requests that stay.
    auto drop = [&](auto& queue) {
        const size_t before = queue.size();
        queue.erase(std::remove_if(queue.begin(), queue.end(), [&](const auto& p) { return p.LoadSheetPath == sheet; }),
                    queue.end());
        return before - queue.size();
    };
    return image ? drop(loadImageList) : drop(loadSpriteList);
}
