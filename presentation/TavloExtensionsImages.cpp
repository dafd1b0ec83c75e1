// Loading pictures and sprite sheets into images and scene sprites.
#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"

namespace {
// An empty address: logged now, answered to onFailed in a later frame like any failed load.
void PathNull(std::function<void(const std::string&)> onFailed) {
    const std::string reason = "Path null Error";
    Log::Error(reason);
    if (onFailed) Platform::MainThread().Post([onFailed = std::move(onFailed), reason] { onFailed(reason); });
}
}  // namespace

void TavloExtensions::LoadSplitSprites(std::shared_ptr<std::vector<Sprite>> spr, const std::string& sheetName,
                                       std::function<void()> onComplete,
                                       std::function<void(const std::string&)> onFailed) {
    if (sheetName.empty()) return PathNull(std::move(onFailed));
    // Without a list from the caller a private one is filled, so the callback needs no null check.
    if (!spr) spr = std::make_shared<std::vector<Sprite>>();
    Platform::Assets().LoadSpritesAsync(
        sheetName,
        [spr, onComplete = std::move(onComplete)](const std::vector<Sprite>& sprites) {
            // Copied first, so the insert stays valid even if sprites were the very list in spr,
            // whose growth would invalidate its own iterators.
            const std::vector<Sprite> copy(sprites.begin(), sprites.end());
            // Appended, not replaced: several sheets can be gathered in one list, in the order
            // they arrive.
            spr->insert(spr->end(), copy.begin(), copy.end());
            if (onComplete) onComplete();
        },
        std::move(onFailed));
}

void TavloExtensions::SetTextureAsync(Image* img, const std::string& imageName, std::function<void()> onComplete,
                                      std::function<void(const std::string&)> onFailed) {
    if (imageName.empty()) return PathNull(std::move(onFailed));
    // The image may be destroyed while the load runs. SetTexture then gets null and does nothing,
    // yet onComplete is still called: it tells that the load has ended, not that a picture was
    // set.
    Ref<Image> target = MakeRef(img);
    Platform::Assets().LoadTextureAsync(
        imageName,
        [target, onComplete = std::move(onComplete)](std::shared_ptr<ITexture> texture) {
            SetTexture(target.Get(), std::move(texture));
            if (onComplete) onComplete();
        },
        std::move(onFailed));
}

void TavloExtensions::SetTexture(Image* img, std::shared_ptr<ITexture> texture) {
    // With no texture the image keeps the sprite it had.
    if (!img || !texture) return;
    img->sprite = Sprite::WholeTexture(std::move(texture), {0, 0});
}

void TavloExtensions::SetTextureAsync(SpriteRenderer* sprRenderer, const std::string& imageName) {
    // Scene sprites use the middle of the picture as pivot unless told otherwise, while images
    // above use (0, 0).
    SetTextureAsync(sprRenderer, imageName, Vector2{0.5f, 0.5f});
}

void TavloExtensions::SetTextureAsync(SpriteRenderer* sprRenderer, const std::string& imageName, Vector2 pivotset) {
    // Unlike the image version, an empty name is dropped here without a log entry.
    if (imageName.empty()) return;
    Ref<SpriteRenderer> target = MakeRef(sprRenderer);
    Platform::Assets().LoadTextureAsync(imageName, [target, pivotset](std::shared_ptr<ITexture> texture) {
        SpriteRenderer* renderer = target.Get();
        // Either one missing leaves the renderer's current sprite in place.
        if (!renderer || !texture) return;
        renderer->sprite = Sprite::WholeTexture(std::move(texture), pivotset);
    });
}
