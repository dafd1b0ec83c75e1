#pragma once
// What an item cell of the collection and dress-up lists shows over its
// tile: the thumbnail, the owned count and the (hidden) lock mark; the cell
// itself becomes the button.
class Button;
class GameObject;
class Image;
class Text;

class ItemCell {
public:
    struct Parts {
        Image& thumb;
        Text& count;
        GameObject& lock;
        Button& button;
    };
    // Adds "Thumb" (inset by thumbInset pixels), "Count" with "CountText",
    // "Lock" with "LockIcon", and a button pressed through tile.
    static Parts AddParts(GameObject& cell, Image& tile, float thumbInset);
};
