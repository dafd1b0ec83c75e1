/*
 * Applies the player's decoration choices to the room's images. Window frames and shelf items copy
 * a sprite that is already loaded, while a wallpaper is loaded by address and arrives later. Refs
 * are checked at each use, so a missing target is skipped.
 */
#include "economy/HomeChanger.h"

#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace {
// Without a loaded sprite the target keeps its picture. White keeps an earlier fill colour from
// tinting the new one.
void CopyPicture(const Image* from, const Ref<Image>& to) {
    Image* target = to.Get();
    if (!from || !target || !from->sprite) return;
    target->sprite = from->sprite;
    target->color = Color::White();
}
}  // namespace

void HomeChanger::BackGroundImageChanger(const Image* image) { CopyPicture(image, backGroundImage); }

void HomeChanger::BackGroundPictureChanger(const std::string& address) {
    // Numbers the request: if choice 1 finishes after choice 2 was made, 1 != 2 and its texture is
    // dropped.
    const uint64_t choice = ++backGroundChoice_;
    Ref<HomeChanger> self = MakeRef(this);
    Platform::Assets().LoadTextureAsync(
        address,
        [self, choice](std::shared_ptr<ITexture> texture) {
            HomeChanger* changer = self.Get();
            Image* target = changer ? changer->backGroundImage.Get() : nullptr;
            if (!target || choice != changer->backGroundChoice_) return;  // a later choice wins
            TavloExtensions::SetTexture(target, std::move(texture));
            target->color = Color::White();
        },
        [address](const std::string& why) {
            Log::Warning("The wallpaper " + address + " cannot be shown; the room keeps its own: " + why);
        });
}
void HomeChanger::windowFrameChanger(const Image* image) { CopyPicture(image, windowFrameImage); }
void HomeChanger::ShelfTopItemChanger(const Image* image) { CopyPicture(image, shelfTopItem); }
void HomeChanger::ShelfBottomItem(const Image* image) { CopyPicture(image, shelfBottomItem); }

void HomeChanger::ChangerOpenBotton() {
    // Resetting the batch after Load makes later openings skip this step.
    if (panelPictures) {
        panelPictures->Load();
        panelPictures.reset();
    }
    if (GameObject* panel = HomeChangerObj.Get()) panel->SetActive(true);
}

void HomeChanger::ChangerCloseBotton() {
    if (GameObject* panel = HomeChangerObj.Get()) panel->SetActive(false);
}
