#pragma once
// Builds the long-lived screens that show over every scene: the currency
// header (CommonCore), the reveal panel (ItemEffect) and the advertising
// manager (AdCore), the cloth shop and the first-run tutorial. Called by the first scene's layout; each part is built
// only when it does not exist yet, so building the first scene again adds
// nothing. Every part keeps itself alive across scene changes.
class GameObject;

void BuildLongLivedUi();

namespace CommonLayout {
// The header lies above the screens and below the popups (500+).
constexpr int HeaderSortingOrder = 100;
// The header's height below the top of the safe area.
constexpr float HeaderHeight = 200;

// The header alone (its root "CommonCore").
GameObject& BuildHeader();
// The advertising manager alone (its object "AdCore"), with the ad-unit ids of the settings.
GameObject& BuildAdCore();
}  // namespace CommonLayout
