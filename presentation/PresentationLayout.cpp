/*
 * Creates one object for each long-lived manager and then sets up the scene transition. Each call
 * makes a new set, so it is to be called once.
 */
#include "presentation/PresentationLayout.h"

#include "platform/GameObject.h"
#include "presentation/ImageLoader.h"
#include "presentation/SaveWatch.h"
#include "presentation/SceneTransitionLayout.h"
#include "presentation/SoundManager.h"
#include "presentation/TranslateCore.h"

void PresentationLayout() {
    GameObject::Create("SoundManager").AddComponent<SoundManager>();
    GameObject::Create("TranslateCore").AddComponent<TranslateCore>();
    GameObject::Create("ImageLoader").AddComponent<ImageLoader>();
    GameObject::Create("SaveWatch").AddComponent<SaveWatch>();
    SceneTransitionLayout();
}
