#pragma once
// The room-decoration panel of the home screen: each choice copies its
// picture onto the room's background, window frame, or the item on the upper
// or lower shelf. The choice lasts while the screen is shown; it is not stored.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "presentation/SheetSpriteBatch.h"

#include <cstdint>
#include <memory>
#include <string>

class HomeChanger : public Component {
public:
    // Set by the layout.
    Ref<GameObject> HomeChangerObj;  // the decoration panel
    Ref<Image> backGroundImage;
    Ref<Image> windowFrameImage;
    Ref<Image> shelfTopItem;
    Ref<Image> shelfBottomItem;
    // The panel's choice pictures, loaded when it first opens: a player who
    // never redecorates does not hold them.
    std::unique_ptr<SheetSpriteBatch> panelPictures;

    // Each takes the image whose picture the room is to use (a choice of the panel).
    void BackGroundImageChanger(const Image* image);
    // The wallpaper choices show small copies: the room loads the full-size
    // wallpaper at this address (the latest choice wins; one that cannot be
    // loaded leaves the room as it is).
    void BackGroundPictureChanger(const std::string& address);
    void windowFrameChanger(const Image* image);
    void ShelfTopItemChanger(const Image* image);
    void ShelfBottomItem(const Image* image);

    // Show and hide the panel.
    void ChangerOpenBotton();
    void ChangerCloseBotton();

private:
    uint64_t backGroundChoice_ = 0;  // the latest wallpaper asked for
};
