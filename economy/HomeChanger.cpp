#include "economy/HomeChanger.h"

namespace {
void CopyPicture(const Image* from, const Ref<Image>& to) {
    Image* target = to.Get();
    if (!from || !target || !from->sprite) return;
    target->sprite = from->sprite;
    target->color = Color::White();
}
}  // namespace

void HomeChanger::BackGroundImageChanger(const Image* image) { CopyPicture(image, backGroundImage); }
void HomeChanger::windowFrameChanger(const Image* image) { CopyPicture(image, windowFrameImage); }
void HomeChanger::ShelfTopItemChanger(const Image* image) { CopyPicture(image, shelfTopItem); }
void HomeChanger::ShelfBottomItem(const Image* image) { CopyPicture(image, shelfBottomItem); }

void HomeChanger::ChangerOpenBotton() {
    if (GameObject* panel = HomeChangerObj.Get()) panel->SetActive(true);
}

void HomeChanger::ChangerCloseBotton() {
    if (GameObject* panel = HomeChangerObj.Get()) panel->SetActive(false);
}
