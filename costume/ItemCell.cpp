/*
 * Builds the parts shared by item lists: what lies on a cell's tile, and the scrolling grid that
 * holds the cells. BuildGrid returns the content object that serves as the cells' parent, and
 * AddParts is called on each cell with its tile and returns references to the parts for the caller
 * to fill in and wire up.
 */
#include "costume/ItemCell.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/ButtonSound.h"
#include "presentation/UiKit.h"

using namespace UiKit;

namespace {
constexpr Color kCountBack{0.42f, 0.29f, 0.23f, 0.8f};
}  // namespace

ItemCell::Parts ItemCell::AddParts(GameObject& cell, Image& tile, float thumbInset) {
    auto& thumb = Ui("Thumb", &cell.transform());
    thumb.transform().Stretch(thumbInset, thumbInset, thumbInset, thumbInset);
    // Fully transparent, so the tile shows through as long as no picture is set.
    Image& thumbImage = Fill(thumb, Color::Clear());
    thumbImage.preserveAspect = true;

    auto& count = Ui("Count", &cell.transform());
    // Sits in the tile's bottom right corner, 10 pixels in from both edges.
    count.transform().Place({1, 0}, {86, 46}, {-10, 10}, {1, 0});
    Fill(count, kCountBack, 23);
    auto& countLabel = Ui("CountText", &count.transform());
    countLabel.transform().Stretch();
    Text& countText = Label(countLabel, "", 30, Color::White(), true);

    // Added after the thumbnail and the count so that its translucent white veil lies over both.
    auto& lock = Ui("Lock", &cell.transform());
    lock.transform().Stretch();
    Fill(lock, Color{1, 1, 1, 0.6f}, 24);
    auto& lockIcon = Ui("LockIcon", &lock.transform());
    lockIcon.transform().Place({0.5f, 0.5f}, {96, 96});
    SheetPicture(lockIcon, "icons", "icon_lock");
    // Starts hidden; the caller gets the object back and decides when to show it.
    lock.SetActive(false);

    auto& button = cell.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&tile);
    cell.AddComponent<ButtonSound>();
    return {thumbImage, countText, lock, button};
}

GameObject& ItemCell::BuildGrid(Transform* parent, const std::string& name, const GridLayout& layout) {
    const float height = layout.bottom - layout.top;
    auto& list = Ui(name, parent);
    // The layout measures top downwards while the offset grows upwards, hence the minus sign.
    list.transform().Place({0, 1}, {layout.width, height}, {layout.left, -layout.top}, {0, 1});
    Fill(list, Color{1, 0.965f, 0.914f, 0.92f}, 40, true);
    auto& content = Ui("Content", &list.transform());
    // Anchored along the list's top edge at full width with the pivot at the top, so added height
    // extends downwards and the first row stays in place.
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    content.transform().pivot = {0.5f, 1};
    content.transform().anchoredPosition = {0, 0};
    content.transform().sizeDelta = {0, height};
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Centres a row in the list: 4 cells of 220 with gaps of 24 in a width of 1000 leave 24 on
    // each side. The row must fit the width, or the padding turns negative.
    const float pad = (layout.width - layout.columns * layout.cellSize - (layout.columns - 1) * layout.cellGap) / 2;
    grid.cellSize = {layout.cellSize, layout.cellSize};
    grid.spacing = {layout.cellGap, layout.cellGap};
    grid.constraintCount = layout.columns;
    grid.padding = {pad, pad, pad, pad};
    // Lets the content grow with its rows beyond the list's height, which gives the ScrollRect
    // something to scroll.
    grid.resizeToFit = true;
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.content = content.AsRef();
    scroll.horizontal = false;
    return content;
}
