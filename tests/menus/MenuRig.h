#pragma once
// A bare menu scene for the popup and ad-tile tests: a main camera, an app controller made
// in code over a scratch data folder, a recording address opener, and a finger to tap and
// hold with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "core/GameManager.h"
#include "platform/content/Assets.h"
#include "platform/content/SceneFile.h"
#include "platform/scene/Instantiate.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/services/DurableWriter.h"
#include "testing/FakeUrlOpener.h"
#include "testing/ScratchFolder.h"

namespace plimble::testing {

class MenuRig : public ::testing::Test {
protected:
    void SetUp() override {
        t->GetServices().dataFolder = std::make_unique<DataFolder>(data_.Path());
        auto urls = std::make_unique<FakeUrlOpener>();
        opened = &urls->opened;
        t->GetServices().urls = std::move(urls);

        SceneObject& cameraObject = t->CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>();
        controller = &t->CreateObject("GameManager").AddComponent<GameManager>();
        t.Frame();
    }
    void TearDown() override {
        t->GetServices().writer->Flush();  // no save still writing into the folder
    }

    SceneObject& OpenPopUp() { return Instantiate(*t->GetServices().assets->Get<Template>("menu_popup")); }

    void Press(Vector2 at) { Finger(TouchPhase::Began, at); }
    // Keeps the finger still at `at` until `seconds` more have passed.
    void Keep(Vector2 at, double seconds) {
        const double until = t.Time() + seconds;
        while (t.Time() + 1e-9 < until) Finger(TouchPhase::Stationary, at);
    }
    void Release(Vector2 at) {
        Finger(TouchPhase::Ended, at);
        t->GetInput().SetTouches({});
    }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
        t.Frame();
    }
    [[nodiscard]] Vector2 PixelOf(const SceneObject& object) {
        const Vector3 at = Camera::Main(t.world())->WorldToScreenPoint(object.GetTransform().Position());
        return {at.x, at.y};
    }

    static constexpr Vector2 kScreenCentre{640, 360};  // pixels: the popup's hold button

    TestWorld t;
    GameManager* controller = nullptr;
    const std::vector<std::string>* opened = nullptr;

private:
    void Finger(TouchPhase phase, Vector2 at) {
        t->GetInput().SetTouches({Touch{0, at, phase}});
        t.Frame();
    }
    ScratchFolder data_;
};

}  // namespace plimble::testing
