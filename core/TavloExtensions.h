#pragma once
// Small shared operations: row look-ups, safe indexing, uniform picks, label
// formatting and rich-text colours. Other subsystems add their own static
// members to this class (popups, texture loading), each beside its owner.
#include "core/ItemType.h"
#include "core/RichTextColor.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum class Popups : int32_t;  // presentation/Popups.h
class Image;                  // platform/ui/Image.h
class SpriteRenderer;         // platform/ui/SpriteRenderer.h

class TavloExtensions {
public:
    TavloExtensions() = delete;

    // ---- Row look-ups (exact, case-sensitive comparisons) ----

    // The first row whose Id is id, or a new empty row with that Id (the list is
    // not changed). Never "nothing": a missing row reads as default fields.
    template <class T>
    static T GetData(const std::vector<T>& targetList, int id) {
        for (const T& row : targetList) {
            if (row.Id == id) return row;
        }
        T row{};
        row.Id = id;
        return row;
    }

    // Every row whose UUID equals uuid, in list order (costume rows).
    template <class T>
    static std::vector<T> GetUUIDData(const std::vector<T>& targetList, const std::string& uuid) {
        std::vector<T> rows;
        for (const T& row : targetList) {
            if (row.UUID == uuid) rows.push_back(row);
        }
        return rows;
    }

    // Every row whose Type equals type, in list order (body rows).
    template <class T>
    static std::vector<T> GetTypeData(const std::vector<T>& targetList, const std::string& type) {
        std::vector<T> rows;
        for (const T& row : targetList) {
            if (row.Type == type) rows.push_back(row);
        }
        return rows;
    }

    // The element at index, or nullptr when index is outside the array.
    template <class T>
    static T* GetIfEnable(std::vector<T>& array, int index) {
        return InRange(index, array.size()) ? &array[static_cast<size_t>(index)] : nullptr;
    }
    template <class T>
    static const T* GetIfEnable(const std::vector<T>& array, int index) {
        return InRange(index, array.size()) ? &array[static_cast<size_t>(index)] : nullptr;
    }
    template <class T, size_t N>
    static T* GetIfEnable(T (&array)[N], int index) {
        return InRange(index, N) ? &array[index] : nullptr;
    }

    // A uniformly drawn element (Platform::Random()), or nullptr for an empty list.
    template <class T>
    static T* GetRandom(std::vector<T>& list) {
        return list.empty() ? nullptr : &list[PickIndex(list.size())];
    }
    template <class T>
    static const T* GetRandom(const std::vector<T>& list) {
        return list.empty() ? nullptr : &list[PickIndex(list.size())];
    }

    // "Item", "Coin", "Stamina", "Diamond" (case-sensitive); anything else is Unknown.
    static ItemType ConvertToItemType(const std::string& itemTypeStr);

    // ---- Records ----

    // Puts target in the place of the first element with its Id, or appends it when there is none.
    template <class T>
    static void SetPlayerData(std::vector<T>& targetList, const T& target) {
        for (T& row : targetList) {
            if (row.Id == target.Id) {
                row = target;
                return;
            }
        }
        targetList.push_back(target);
    }

    // ---- Formatting ----

    // The local date-time `time` seconds after 1970-01-01 00:00:00; 0 gives now.
    static DateTime ToDate(double time);
    // "yy MM/dd", e.g. "26 04/01".
    static std::string YY_MM_DD(DateTime dateTime);
    // A short name as a stamp of lines of three characters: up to 8 characters
    // are kept (longer texts keep 7), a line break follows the 4th and the 7th.
    // Characters are Unicode code points of the UTF-8 text.
    static std::string ToStamp(const std::string& source);

    // "<color=Color>Source</color>".
    static std::string SetColor(const std::string& Source, const std::string& Color);
    static std::string SetColor(const std::string& Source, RichTextColor Color);
    static std::string Blue(const std::string& Source) { return SetColor(Source, RichTextColor::Blue); }
    static std::string Yellow(const std::string& Source) { return SetColor(Source, RichTextColor::Yellow); }
    static std::string Red(const std::string& Source) { return SetColor(Source, RichTextColor::Red); }
    static std::string Orange(const std::string& Source) { return SetColor(Source, RichTextColor::Orange); }
    static std::string Green(const std::string& Source) { return SetColor(Source, RichTextColor::Green); }
    static std::string Cyan(const std::string& Source) { return SetColor(Source, RichTextColor::Cyan); }
    static std::string White(const std::string& Source) { return SetColor(Source, RichTextColor::White); }

    // ---- Transforms (core/TavloExtensionsTransforms.cpp) ----

    // Local position zero, no rotation, scale one.
    static void Init(Transform& tfm);
    // Moves tfm under parent keeping its world placement during the move, then
    // local position zero and scale one; the rotation stays as it is.
    static void SetParentDefaultScaleAndPosition(Transform& tfm, Transform& parent);
    // Destroys every child present now (they go at the end of the frame).
    static void DestroyAllChildren(Transform& transform);

    // ---- Popups (presentation/TavloExtensionsPopups.cpp) ----

    // Builds the popup whose address is the name of `popup` at the top level of
    // the current scene, in a later frame. Once it exists (its own creation step
    // has run), onLoad, when given, receives the popup's component T. When the
    // popup cannot be built, or has no T, the error is logged and onFailed (when
    // given) is called with the reason instead: exactly one of the two, once.
    template <class T>
    static void Open(Popups popup, std::function<void(T&)> onLoad = nullptr,
                     std::function<void(const std::string& reason)> onFailed = nullptr) {
        OpenPopupObject(
            popup,
            [onLoad = std::move(onLoad), onFailed](GameObject& obj) {
                T* component = obj.GetComponent<T>();
                if (!component) {
                    const std::string reason = "[Open] popup \"" + obj.name + "\" has not the component asked for";
                    Log::Error(reason);
                    if (onFailed) onFailed(reason);
                    return;
                }
                if (onLoad) onLoad(*component);
            },
            onFailed);
    }
    // The same without the component: onCreated receives the popup's screen object.
    static void OpenPopupObject(Popups popup, std::function<void(GameObject&)> onCreated,
                                std::function<void(const std::string& reason)> onFailed = nullptr);

    // ---- Pictures (presentation/TavloExtensionsImages.cpp) ----
    // Loads arrive in a later frame. A target destroyed meanwhile is skipped.
    // Each load answers once: onComplete, or onFailed (when given) with the
    // reason, which is already in the log.

    // Appends every sprite of the sheet at sheetName to spr, in the sheet's
    // order, then calls onComplete. An empty name logs "Path null Error"; a
    // sheet that cannot be loaded is logged by the asset loader. Neither ever
    // calls onComplete: onFailed gets the reason in a later frame.
    static void LoadSplitSprites(std::shared_ptr<std::vector<Sprite>> spr, const std::string& sheetName,
                                 std::function<void()> onComplete = nullptr,
                                 std::function<void(const std::string& reason)> onFailed = nullptr);
    // Shows the picture at imageName on img (pivot at the lower-left corner),
    // then calls onComplete (also when img has gone meanwhile). An empty name
    // ("Path null Error") or a picture that cannot be loaded leaves img as it
    // is and never calls onComplete: onFailed gets the reason in a later frame.
    static void SetTextureAsync(Image* img, const std::string& imageName, std::function<void()> onComplete = nullptr,
                                std::function<void(const std::string& reason)> onFailed = nullptr);
    // Shows texture on img as a sprite covering all of it, pivot (0, 0); nothing when either is missing.
    static void SetTexture(Image* img, std::shared_ptr<ITexture> texture);
    // Shows the picture at imageName on a scene sprite, pivot at its centre, or
    // at pivotset (fractions of width and height). An empty name does nothing;
    // a picture that cannot be loaded leaves the sprite as it is.
    static void SetTextureAsync(SpriteRenderer* sprRenderer, const std::string& imageName);
    static void SetTextureAsync(SpriteRenderer* sprRenderer, const std::string& imageName, Vector2 pivotset);

private:
    static bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }
    static size_t PickIndex(size_t size) { return static_cast<size_t>(Platform::Random().Below(size)); }
};
