#pragma once
// A world with the pointer routed to the UI, as the game runs it: frames of
// 1/60 s, the scripted pointer sampled first thing, then the event system.
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/EventRouter.h"
#include "engine/ui/SceneRenderer.h"
#include "platform/GameObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine(tp.clock, tp.mainThread) {
        tp.services.input = &pointer;
        Platform::Install(tp.services);
        engine::EventRouter::Current().Reset();
        Camera::ResetMain();
        engine.onInput = [this] {
            pointer.BeginFrame();
            engine::EventRouter::Current().Process(pointer);
        };
        engine.onRender = [] { engine::SceneRenderer::PrepareFrame(); };
    }
    ~UiFixture() override {
        engine::EventRouter::Current().Reset();
        engine::World::Reset();
    }

    // A root canvas filling the reference canvas.
    GameObject& MakeCanvas(const std::string& name, int order = 0) {
        auto& o = GameObject::Create(name, nullptr, true);
        o.AddComponent<Canvas>().sortingOrder = order;
        return o;
    }
    // A child with a rect at (x, y) from the parent's top-left, w x h, and a plain image.
    static GameObject& MakeBox(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
        auto& o = GameObject::Create(name, &parent.transform(), true);
        auto& t = o.transform();
        t.anchorMin = t.anchorMax = {0, 1};
        t.pivot = {0, 1};
        t.sizeDelta = {w, h};
        t.anchoredPosition = {x, -y};
        o.AddComponent<Image>();
        return o;
    }

    void Tap(float x, float y) {
        pointer.InjectDown(x, y);
        pointer.InjectUp(x, y);
        engine.RunFrames(2);
    }
    // Press at a, move in steps to b (one frame each), release at b.
    void Drag(Vector2 a, Vector2 b, int steps = 10) {
        pointer.InjectDown(a.x, a.y);
        engine.RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / steps;
            pointer.InjectMove(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
            engine.RunFrames(1);
        }
        pointer.InjectUp(b.x, b.y);
        engine.RunFrames(1);
    }

    TestPlatform tp;
    engine::Engine engine;
    engine::PointerInput pointer;
};
