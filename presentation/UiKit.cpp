/*
 * Builds and places UI objects in code, from bare objects and canvases up to finished buttons. The
 * larger helpers are stacked from the smaller ones: HomeReturnButton calls PinkButton, which calls
 * MakeButton, which uses Ui, Fill and Label. Pictures start clear and are filled by a load. Text
 * is either fixed at the call, through Tr, or left to a TranslateText component that waits for the
 * master data.
 */
#include "presentation/UiKit.h"

#include "core/TranslationIds.h"
#include "presentation/ChangeScene.h"
#include "core/GameManager.h"
#include "core/PlayerDataService.h"
#include "core/TavloExtensions.h"
#include "platform/AssetLoader.h"
#include "platform/Platform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SheetSpriteBatch.h"
#include "presentation/TranslateCore.h"
#include "presentation/TranslateText.h"

#include <vector>

namespace UiKit {

TranslateType Language() {
    // The running setting wins; the configured language stands in while there is no TranslateCore.
    if (TranslateCore* core = TranslateCore::Instance()) return core->setType;
    return TranslateCore::ConfiguredLanguage();
}

std::string Tr(int id) { return SVC::PlayerData().GetTranslateStr(Language(), id); }

GameObject& Ui(const std::string& name, Transform* parent) { return GameObject::Create(name, parent, true); }

void CentreAt(GameObject& obj, float x, float y, Vector2 size) {
    // Offsets run y up from the parent's top left corner, so a point 100 down becomes -100; the
    // middle pivot puts the object's centre there.
    obj.transform().Place({0, 1}, size, {x, -y}, {0.5f, 0.5f});
}

GameObject& Screen(const std::string& name, int sortingOrder) {
    auto& root = GameObject::Create(name, nullptr, true);
    root.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return root;
}

void WindowLayer(GameObject& obj) {
    auto& canvas = obj.AddComponent<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = WindowSortingOrder;
}

Image& Fill(GameObject& obj, Color color, float cornerRadius, bool raycastTarget) {
    auto& image = obj.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    image.raycastTarget = raycastTarget;
    return image;
}

Text& Label(GameObject& obj, const std::string& text, float size, Color color, bool bold) {
    auto& label = obj.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.bold = bold;
    label.alignment = TextAlign::Center;
    label.verticalAlignment = TextVAlign::Middle;
    label.bestFit = true;
    label.minFontSize = 22;
    return label;
}

Text& TrLabel(GameObject& obj, int id, float size, Color color, bool bold) {
    // The Text goes on before TranslateText, which looks for it in Awake; it stays empty until
    // that component writes the row.
    Text& label = Label(obj, "", size, color, bold);
    obj.AddComponent<TranslateText>()._targetID = id;
    return label;
}

Image& Picture(GameObject& obj, const std::string& address, bool preserveAspect) {
    auto& image = obj.AddComponent<Image>();
    image.raycastTarget = false;
    image.preserveAspect = preserveAspect;
    // Until the picture arrives the image stays clear rather than a white box.
    image.color = Color::Clear();
    // The load may finish after the image is destroyed, so the callback holds a Ref and checks it.
    Ref<Image> ref = MakeRef(&image);
    TavloExtensions::SetTextureAsync(&image, address, [ref] {
        if (Image* img = ref.Get()) img->color = Color::White();
    });
    return image;
}

void SheetSprite(Image& image, const std::string& sheet, const std::string& sprite) {
    SheetSpriteBatch batch;
    batch.Put(image, sheet, sprite);
    batch.Load();
}

Image& SheetPicture(GameObject& obj, const std::string& sheet, const std::string& sprite, bool preserveAspect) {
    Image& image = Fill(obj, Color::Clear());
    image.preserveAspect = preserveAspect;
    SheetSprite(image, sheet, sprite);
    return image;
}

// Anchor and pivot are both the top middle, so top is the gap between the two upper edges: 40
// gives an offset of -40.
void FromTop(GameObject& obj, Vector2 size, float top) { obj.transform().Place({0.5f, 1}, size, {0, -top}, {0.5f, 1}); }

void FromBottom(GameObject& obj, Vector2 size, float bottom) {
    obj.transform().Place({0.5f, 0}, size, {0, bottom}, {0.5f, 0});
}

void TopLeft(GameObject& obj, Vector2 size, float left, float top) {
    obj.transform().Place({0, 1}, size, {left, -top}, {0, 1});
}

ButtonParts MakeButton(Transform* parent, const std::string& name, const std::string& text, Vector2 size, Color face,
                       Color shade, ButtonSoundType sound) {
    auto& obj = Ui(name, parent);
    obj.transform().Place({0.5f, 0.5f}, size);
    // Half the height as radius gives round ends: at height 120 the shade gets 60, and the face, 8
    // shorter, gets 56. Of these two fills only the shade takes the pointer, and it sits on the
    // object that holds the Button.
    Fill(obj, shade, size.y / 2, true);
    auto& top = Ui("Face", &obj.transform());
    top.transform().Stretch(0, 8, 0, 0);
    Image& faceImage = Fill(top, face, (size.y - 8) / 2, false);
    auto& labelObj = Ui("Label", &top.transform());
    labelObj.transform().Stretch(24, 0, 24, 0);
    Text& label = Label(labelObj, text, 44, Color::White(), true);
    auto& button = obj.AddComponent<Button>();
    button.targetGraphic = MakeRef<Graphic>(&faceImage);
    obj.AddComponent<ButtonSound>()._type = sound;
    return {obj, button, label, faceImage};
}

ButtonParts PinkButton(Transform* parent, const std::string& name, const std::string& text, Vector2 size,
                       ButtonSoundType sound) {
    return MakeButton(parent, name, text, size, Pink, PinkShade, sound);
}

ChangeScene& HomeReturnButton(Transform* parent, Vector2 size, float bottom) {
    auto back = PinkButton(parent, "ReturnButton", Tr(TranslationIds::Back), size, ButtonSoundType::buttonclose);
    // Has to follow PinkButton, since it replaces the centred placement MakeButton gave.
    FromBottom(back.obj, size, bottom);
    back.button.backKey = true;
    // Tr above may have run before the master data came; this writes the label again once it is
    // in.
    back.label.gameObject().AddComponent<TranslateText>()._targetID = TranslationIds::Back;
    auto& home = back.obj.AddComponent<ChangeScene>();
    home.sceneName = Scenes::Home;
    // The click handler holds a Ref, so a click after the component is gone does nothing.
    Ref<ChangeScene> homeRef = MakeRef(&home);
    back.button.onClick.AddListener([homeRef] {
        if (ChangeScene* c = homeRef.Get()) c->ChangeScenes();
    });
    return home;
}

}  // namespace UiKit
