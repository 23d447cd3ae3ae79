#include <gtest/gtest.h>

#include <cmath>

#include "foundation/input/Input_KeyTable.h"
#include "foundation/math/Math_Matrix4.h"
#include "framework/drawn/Zemira_Camera.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace
{
constexpr float kPi = 3.14159265f;

// The frustum's corners: 0 is (W, H, -near), 3 is (Wf, Hf, -far).
TEST(CameraTest, ACameraLooksThroughItsFieldOfViewFromPointOneToTenThousand)
{
    Core::Pointer<Zemira::Camera> camera = new Zemira::Camera(45.0f);
    ASSERT_NE(camera->GetNode(), nullptr);
    EXPECT_EQ(camera->GetNode()->parent, camera->GetSceneNode().Get());
    EXPECT_EQ(camera->GetNode()->GetFOV(), 45.0f);
    Math::Frustum frustum;
    camera->ComputeFrustum(frustum, 200, 100);
    const float tangent = std::tan(22.5f * kPi / 180.0f);
    EXPECT_NEAR(frustum.corners[0].z, -0.1f, 1e-6);
    EXPECT_NEAR(frustum.corners[0].y, 0.1f * tangent, 1e-6);
    EXPECT_NEAR(frustum.corners[0].x, 0.2f * tangent, 1e-6) << "aspect 2";
    // The far corners come back through the single-precision projection.
    EXPECT_NEAR(frustum.corners[3].z, -10000.0f, 100.0f);
    EXPECT_NEAR(frustum.corners[3].y, 10000.0f * tangent, 50.0f);

    camera->SetFOV(90.0f);
    EXPECT_EQ(camera->GetFOV(), 90.0f);
    EXPECT_EQ(camera->GetNode()->GetFOV(), 90.0f);
    camera->ComputeFrustum(frustum, 100, 100);
    EXPECT_NEAR(frustum.corners[0].y, 0.1f, 1e-6);

    Core::Pointer<Zemira::Camera> copy = static_cast<Zemira::Camera*>(camera->Clone());
    EXPECT_NE(copy->GetNode(), camera->GetNode());
    EXPECT_EQ(copy->GetNode()->parent, copy->GetSceneNode().Get());
    EXPECT_EQ(copy->GetFOV(), 90.0f);
    EXPECT_EQ(copy->GetNode()->GetFOV(), 90.0f);
}

TEST(CameraTest, TheActiveCameraIsTheFirstMadeWhileNoneIsOrTheOneLastMadeActive)
{
    ASSERT_EQ(Zemira::Camera::GetActiveListener(), nullptr) << "left over by another test";
    Core::Pointer<Zemira::Camera> first = new Zemira::Camera();
    Core::Pointer<Zemira::Camera> second = new Zemira::Camera();
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_FALSE(second->IsActiveListener());
    Core::Pointer<Zemira::Camera> copy = static_cast<Zemira::Camera*>(first->Clone());
    EXPECT_FALSE(copy->IsActiveListener()) << "a copy never becomes active";

    second->MakeActiveListener();
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), second.Get());
    EXPECT_FALSE(first->IsActiveListener());
    // Cameras that are not active leave the active one alone as they go.
    first->Detach();
    copy = nullptr;
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), second.Get());

    second->Detach();
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
    second->Detach();
    Core::Pointer<Zemira::Camera> third = new Zemira::Camera();
    EXPECT_TRUE(third->IsActiveListener()) << "the first camera made after the active one detached";

    third = nullptr;
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr) << "destroyed while active";

    // A detached camera made active again must not outlive its place.
    first->MakeActiveListener();
    first = nullptr;
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
}

// A level switch detaches the old level's objects through their virtual
// Detach, so the old camera gives up its place and the new level's first
// camera takes it.
TEST(CameraTest, ALevelSwitchHandsTheActiveCameraToTheNewLevelsCamera)
{
    std::vector<Zemira::Camera*> cameras;
    auto* factory = new ::Test::TestLevelFactory();
    for (const char* name : {"one", "two"})
        factory->AddLevel(name,
                          [&cameras](Zemira::Level& level)
                          {
                              auto* layer = new Zemira::Layer(0.0f);
                              level.AddLayer(layer);
                              cameras.push_back(new Zemira::Camera());
                              layer->AddGameObject(cameras.back());
                          });
    ::Test::GameHarness harness;
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(3);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), cameras[0]);
    game.GoToNextLevel();
    harness.RunFrames(1);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), cameras[1]);
    game.Shutdown();
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
}

// The angle between the view direction the scene group's matrix gives and
// the axis the free-fly camera starts looking along.
float TurnedDegrees(const Zemira::Camera& camera)
{
    const Math::Matrix4& m = camera.GetSceneNode()->GetTransformation();
    const Math::Vector3D origin = m * Math::Vector3D(0, 0, 0);
    Math::Vector3D forward = m * Math::Vector3D(0, 0, -1) - origin;
    forward.Normalize();
    return std::acos(std::clamp(-forward.z, -1.0f, 1.0f)) * 180.0f / kPi;
}

Math::Vector3D Placed(const Zemira::Camera& camera)
{
    return camera.GetSceneNode()->GetTransformation() * Math::Vector3D(0, 0, 0);
}

// Free-fly steps are per call: 4 units or 4 degrees for each held key. Moves
// show at once; a turn changes the orientation the next call builds on.
TEST(CameraTest, FreeFlyStepsMoveAndTurnByFourPerCallAndRPutsEverythingBack)
{
    DrawnTest::DrawnLevel scene;
    Zemira::Camera::ResetFreeFly();
    Zemira::Camera& camera = *scene.camera;
    Input::Keyboard& keyboard = *scene.game->GetKeyboard();
    auto hold = [&](std::initializer_list<int32_t> keys)
    {
        scene.harness.ReleaseAllKeys();
        for (int32_t key : keys)
            scene.harness.PressKey(key);
        scene.harness.RunFrames(1);
    };

    hold({Input::kKeyUp});
    camera.UpdateFromKeyboard(keyboard);
    EXPECT_NEAR(Placed(camera).z, -4.0f, 1e-5) << "forward is -z at the start";
    hold({Input::kKeyUp, Input::kKeyDown});
    camera.UpdateFromKeyboard(keyboard);
    EXPECT_NEAR(Placed(camera).z, -4.0f, 1e-5) << "up and down cancel";
    hold({Input::kKeyQ, Input::kKeyX});
    camera.UpdateFromKeyboard(keyboard);
    EXPECT_NEAR(Placed(camera).y, 4.0f, 1e-5);
    EXPECT_NEAR(Placed(camera).x, 4.0f, 1e-5);

    hold({Input::kKeyW});
    std::vector<float> turned;
    for (int step = 0; step < 10; ++step)
    {
        camera.UpdateFromKeyboard(keyboard);
        turned.push_back(TurnedDegrees(camera));
    }
    hold({});
    camera.UpdateFromKeyboard(keyboard);
    turned.push_back(TurnedDegrees(camera));
    for (size_t step = 0; step < turned.size(); ++step)
        EXPECT_NEAR(turned[step], 4.0f * static_cast<float>(step), 1e-3) << "after call " << step + 1;

    // R runs last: the moves and turns of its own call are discarded.
    hold({Input::kKeyR, Input::kKeyUp, Input::kKeyS});
    camera.UpdateFromKeyboard(keyboard);
    camera.UpdateFromKeyboard(keyboard);
    EXPECT_NEAR(TurnedDegrees(camera), 0.0f, 1e-3);
    EXPECT_NEAR(Placed(camera).x, 0.0f, 1e-5);
    EXPECT_NEAR(Placed(camera).z, 0.0f, 1e-5);
    Zemira::Camera::ResetFreeFly();
}
} // namespace
