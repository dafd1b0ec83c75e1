#pragma once
// Pictures as the game holds them: a texture (owned by the engine, shared by
// every sprite cut from it) and a sprite, a rectangle of a texture with a pivot.
// Sprites are plain values: copy them into images and sprite slots freely. A
// texture stays loaded while any sprite refers to it.
#include "platform/Math.h"

#include <memory>
#include <string>

// A loaded picture. Only the engine creates textures; game code reads their size.
class ITexture {
public:
    virtual ~ITexture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // The address or file the texture was loaded from (for logs).
    virtual const std::string& Name() const = 0;
};

// Nine-slice insets in texture pixels: the parts of a button or panel picture
// that keep their size when the picture is stretched.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool IsZero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::shared_ptr<ITexture> texture;  // nullptr: no sprite
    Rect rect;                          // in texture pixels from the texture's top-left (y down)
    Vector2 pivot{0.5f, 0.5f};          // fraction of rect, (0, 0) = bottom-left; may lie outside 0..1
    float pixelsPerUnit = 100;          // texture pixels per world unit
    std::string name;
    SpriteBorder border;  // nine-slice insets (zero: not sliced)

    bool IsValid() const { return texture != nullptr; }
    explicit operator bool() const { return IsValid(); }
    // Size of the sprite in world units.
    Vector2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

    // A sprite covering the whole texture (the texture's name becomes the sprite's name).
    static Sprite WholeTexture(std::shared_ptr<ITexture> texture, Vector2 pivot, float pixelsPerUnit = 100) {
        Sprite s;
        if (texture) {
            s.rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
            s.name = texture->Name();
        }
        s.texture = std::move(texture);
        s.pivot = pivot;
        s.pixelsPerUnit = pixelsPerUnit;
        return s;
    }
    // Same texture, rectangle, pivot and name.
    bool SameAs(const Sprite& o) const {
        return texture == o.texture && rect == o.rect && pivot == o.pivot && name == o.name && border == o.border;
    }
};
