#pragma once
// Scene navigation: transitions, view tracking, music by scene.
class SceneService {
public:
    SceneService() = default;
    SceneService(const SceneService&) = delete;
    SceneService& operator=(const SceneService&) = delete;
};
