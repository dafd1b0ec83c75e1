#pragma once
// The popups' screen objects. Each kind of popup is built by the layout
// registered under its address (the name of its Popups value); the opener
// asks the asset loader for that address.
class IAssetLoader;
class GameObject;

namespace PopupLayouts {
// Popups draw above the screens: the first open popup's canvas has this
// sorting order and each further one lies one above the last.
constexpr int BaseSortingOrder = 500;

// Registers every popup kind with loader (at start-up, once per loader).
void Register(IAssetLoader& loader);

// The builders themselves: each makes the whole popup as a root of the active
// scene, with its fields set before any of its components wakes.
GameObject& BuildPopupMessage();
GameObject& BuildPopupSikin();
GameObject& BuildPopupPolicy();
GameObject& BuildPopupKiyaku();
GameObject& BuildPopupOption();
}  // namespace PopupLayouts
