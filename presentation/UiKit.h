#pragma once
// Small builders for the game's screens and popups: the pastel palette, plain
// rounded panels and buttons, labels with translated texts, and pictures
// loaded by address. Screens build their objects with these so every screen
// looks like one game.
#include "core/TranslateType.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "presentation/ButtonSound.h"

#include <string>

class Button;
class ChangeScene;
class Image;
class Text;

namespace UiKit {
// The pastel palette.
constexpr Color Panel = Color::Hex(0xFFF6E9);
constexpr Color PanelEdge = Color::Hex(0xF2D9C4);
constexpr Color Pink = Color::Hex(0xF59AB5);
constexpr Color PinkShade = Color::Hex(0xD97C99);
constexpr Color Mint = Color::Hex(0x8FD3B8);
constexpr Color MintShade = Color::Hex(0x6DB59A);
constexpr Color Muted = Color::Hex(0xC2AFA2);
constexpr Color MutedShade = Color::Hex(0xA08D80);
constexpr Color Brown = Color::Hex(0x6B4A3A);
constexpr Color Cream = Color::Hex(0xFFFBF4);

// The language the player reads now, and a text of the translation table in it.
TranslateType Language();
std::string Tr(int id);

// A UI object under parent (nullptr: a root of the active scene).
GameObject& Ui(const std::string& name, Transform* parent);
// Places obj, size pixels large, with its centre at (x, y) pixels from the
// parent's top-left corner (y downwards).
void CentreAt(GameObject& obj, float x, float y, Vector2 size);
inline void CentreAt(GameObject& obj, Vector2 at, Vector2 size) { CentreAt(obj, at.x, at.y, size); }
// A screen root: a canvas filling the reference canvas.
GameObject& Screen(const std::string& name, int sortingOrder = 0);
// Where a screen's windows (a rate list, an item's card, a request board) lie:
// over the currency header (100) and its icons, below the tutorial's spot
// (400) and the popups (500 and up).
constexpr int WindowSortingOrder = 200;
// Makes obj a window of its screen: drawn, and hit by the pointer, over the
// currency header.
void WindowLayer(GameObject& obj);
Image& Fill(GameObject& obj, Color color, float cornerRadius = 0, bool raycastTarget = false);
// A centred label (best fit down to 22 px).
Text& Label(GameObject& obj, const std::string& text, float size, Color color, bool bold = false);
// A label showing translation row `id` in the player's language; it fills in
// as soon as the game data is there (screens may be built before it arrives).
Text& TrLabel(GameObject& obj, int id, float size, Color color, bool bold = false);
// A picture loaded by address into an image of the object (keeps its aspect).
Image& Picture(GameObject& obj, const std::string& address, bool preserveAspect = true);
// Shows the sprite `sprite` of the sheet on image once the sheet has arrived;
// the image's plain colour stands in until then (and stays without an asset
// loader). A screen that puts many sprites asks a SheetSpriteBatch instead.
void SheetSprite(Image& image, const std::string& sheet, const std::string& sprite);
// A picture cut from a sheet into an image of the object: clear until it arrives.
Image& SheetPicture(GameObject& obj, const std::string& sheet, const std::string& sprite, bool preserveAspect = true);

// Anchors at the top (or bottom) centre of the parent, `top` pixels down (up).
void FromTop(GameObject& obj, Vector2 size, float top);
void FromBottom(GameObject& obj, Vector2 size, float bottom);
// Anchors at the parent's top-left corner, obj's own top-left corner `left`
// pixels right of it and `top` pixels down.
void TopLeft(GameObject& obj, Vector2 size, float left, float top);

struct ButtonParts {
    GameObject& obj;
    Button& button;
    Text& label;
    Image& face;  // the part that tints while pressed
};
// A rounded button with a darker lower edge; the face tints while pressed.
ButtonParts MakeButton(Transform* parent, const std::string& name, const std::string& text, Vector2 size, Color face,
                       Color shade, ButtonSoundType sound = ButtonSoundType::buttontap);
ButtonParts PinkButton(Transform* parent, const std::string& name, const std::string& text, Vector2 size,
                       ButtonSoundType sound = ButtonSoundType::buttontap);
// The pink "ReturnButton", `bottom` pixels above the parent's bottom edge,
// labelled with the translated "back" and leading to the home screen.
ChangeScene& HomeReturnButton(Transform* parent, Vector2 size, float bottom);
}  // namespace UiKit
