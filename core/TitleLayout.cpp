#include "core/TitleLayout.h"

#include "core/ChangeScene.h"
#include "core/SceneChenger.h"
#include "core/TitleManager.h"
#include "platform/GameObject.h"
#include "presentation/PresentationLayout.h"
#include "services/ServicesLayout.h"

void TitleLayout() {
    auto& switcher = GameObject::Create("SceneChanger");
    switcher.AddComponent<SceneChenger>();

    auto& toHome = GameObject::Create("ToHome");
    auto& change = toHome.AddComponent<ChangeScene>();
    change.sceneName = Scenes::Home;
    change.IsQuickChange = false;

    auto& root = GameObject::Create("TitleManager");
    auto& title = root.AddComponent<TitleManager>();
    // Fields are set after creation, as the editor would before the first frame;
    // the switcher is looked up again on the first use.
    title.sceneChangerObj = switcher.AsRef();
    title._cScene = MakeRef(&change);
    title.sceneChanger = switcher.GetComponent<SceneChenger>();

    ServicesLayout();
    PresentationLayout();
}
