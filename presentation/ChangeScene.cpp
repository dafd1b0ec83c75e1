/*
 * Hands the component's two fields to the scene service, read at call time.
 */
#include "presentation/ChangeScene.h"

#include "core/GameManager.h"
#include "presentation/SceneService.h"

void ChangeScene::ChangeScenes() { SVC::Scene().LoadScene(sceneName, IsQuickChange); }
