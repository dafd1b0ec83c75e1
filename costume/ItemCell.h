#pragma once
// The item lists of the collection and dress-up screens: the scrolling grid
// of cells, and what a cell shows over its tile: the thumbnail, the owned
// count and the (hidden) lock mark; the cell itself becomes the button.
#include <string>

class Button;
class GameObject;
class Image;
class Text;
class Transform;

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

    struct GridLayout {
        float left, top, width, bottom;  // the list's box, from the parent's top-left corner
        float cellSize, cellGap;
        int columns;
    };
    // Builds the list object `name` scrolling up and down, and answers its
    // "Content", where the cells go, laid out in a grid centred in the list.
    static GameObject& BuildGrid(Transform* parent, const std::string& name, const GridLayout& layout);
};
