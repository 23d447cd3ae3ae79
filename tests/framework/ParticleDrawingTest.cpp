// Particle systems drawn on OpenGL: one system per emitter shape, warmed up,
// drawn through a camera over the game's scene graph and read back. Set
// PARTICLE_SCREENSHOT to a file name to keep the frame as a PNG.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>

#include "framework/Zemira_ParticleSystem.h"
#include "framework/Zemira_Random.h"
#include "framework/Zemira_ShapeEmitters.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Engine_Viewport.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/support/GLFrame.h"

namespace
{
constexpr int kWidth = 480;
// Tied to kCameraDistance: a 90-degree view at distance 160 spans 2 * 160 * tan(45) = 320 units,
// here over 320 pixels. Changing one without the other breaks the scale that the sample points
// rely on.
constexpr int kHeight = 320;
// The camera stands this far in front of the layer with a 90-degree view,
// so one unit of the layer is one pixel.
constexpr float kCameraDistance = 160.0f;

// A white puff, opaque in the middle and fading to its rim.
std::string WritePuff(const TestImages::TempFolder& folder)
{
    // The file lives in the caller's temporary folder, so the path is good only as long as that
    // folder object.
    const std::string path = folder.Path("puff.png");
    // An ASSERT cannot be used in a function that returns a value, so a failed write is only
    // recorded and the path is returned anyway.
    EXPECT_TRUE(TestImages::WritePng(path, 32, 32, TestImages::SoftPuff(32)));
    return path;
}

// One particle system of the picture, with the place, tint and emitter it is built from and the
// points where the frame is sampled.
struct Cell
{
    const char* name;
    float x, y;
    Math::Vector4D color;
    // A function rather than an emitter, so that a new emitter is made for each system while the
    // level is being built.
    std::function<Zemira::ParticleEmitter*()> emitter;
    // Upper bound of the particle speed; the lower bound is half of it, so 45 gives 22.5 to 45.
    // With 0 the particles stay where they were born and trace the emitter's shape.
    float speed;
    // Points of the cell (relative to its centre) that must be lit, and
    // points that must stay dark.
    std::vector<std::pair<int, int>> lit;
    std::vector<std::pair<int, int>> dark;
};

// Three columns 160 apart and two rows at +80 and -80 divide the 480x320 frame into squares of
// 160. Outlines and filled shapes are told apart by their centres: circle and rectangle must be
// dark there, disk and filled rectangle lit. The rectangle covers -60 to 60 by -40 to 40, so its
// dark point (20, 10) is 30 units from the nearest edge.
std::vector<Cell> Cells()
{
    return {
        {"point",
         -160,
         80,
         {1, 0.5f, 0.2f, 1},
         [] {
             // Particles are born at the centre and fly off, so only the centre is a sure sample
             // and no point is required to be dark.
             return new Zemira::PointEmitter({0, 0});
         },
         45,
         {{0, 0}},
         {}},
        {"line",
         0,
         80,
         {0.3f, 1, 0.3f, 1},
         [] {
             // The lit points satisfy y = x / 2, as the segment does. At x = 20 the line is at y =
             // 10, which leaves the dark point (20, -30) 40 units below it.
             return new Zemira::LineEmitter({-60, -30}, {60, 30});
         },
         0,
         {{0, 0}, {40, 20}, {-40, -20}},
         {{0, 30}, {20, -30}}},
        {"circle",
         160,
         80,
         {0.3f, 0.6f, 1, 1},
         [] {
             // The lit points lie on the rim at radius 50; (15, 15) is about 21 from the centre,
             // well inside the ring.
             return new Zemira::CircleEmitter({0, 0}, 50);
         },
         0,
         {{50, 0}, {0, -50}},
         {{0, 0}, {15, 15}}},
        {"disk",
         -160,
         -80,
         {1, 1, 0.3f, 1},
         [] {
             return new Zemira::DiskEmitter({0, 0}, 50);
         },
         0,
         {{0, 0}, {10, 10}},
         {{60, 60}}},
        {"rectangle",
         0,
         -80,
         {1, 0.3f, 1, 1},
         [] { return new Zemira::RectangleEmitter(-60, -40, 120, 80); },
         0,
         {{60, 0}, {0, 40}, {-60, -20}},
         {{0, 0}, {20, 10}}},
        {"filled rectangle",
         160,
         -80,
         {0.3f, 1, 1, 1},
         [] { return new Zemira::FilledRectangleEmitter(-60, -40, 120, 80); },
         0,
         {{0, 0}, {-40, 25}},
         {{0, 55}}},
    };
}

bool Lit(const ::Test::RGB& c)
{
    return c.r + c.g + c.b > 90;
}

TEST(ParticleDrawingTest, EachEmitterShapeShowsInItsOwnColour)
{
    // Declared before the harness, so the folder is removed only after the game that uses the
    // picture is gone.
    TestImages::TempFolder folder;
    const std::string puff = WritePuff(folder);
    const std::vector<Cell> cells = Cells();
    ::Test::GameHarness harness;
    auto* factory = new ::Test::TestLevelFactory();
    // The level function captures the puff path and the cells by reference, so both must stay
    // alive until the level has been built.
    factory->AddLevel("particles",
                      [&](Zemira::Level& level)
                      {
                          auto* layer = new Zemira::Layer(0.0f);
                          level.AddLayer(layer);
                          // A fixed seed, set before the first system is made, keeps the random
                          // values the same from run to run.
                          Zemira::RandomSeed(11);
                          for (const Cell& cell : cells)
                          {
                              auto* system = new Zemira::ParticleSystem(puff.c_str(), 300, 200.0f, {0, 0});
                              system->SetName(cell.name);
                              system->SetEmitter(cell.emitter());
                              system->SetEmissionRate(300, 300);
                              system->SetParticleSpeed(cell.speed * 0.5f, cell.speed);
                              system->SetParticleStartingScale({0.35f, 0.35f}, {0.45f, 0.45f});
                              system->SetParticleEndingScale({0.25f, 0.25f}, {0.3f, 0.3f});
                              system->SetParticleStartingColor(cell.color, cell.color);
                              // Only the alpha drops with age. The colour channels stay as they
                              // are, so the check for the strongest channel holds for young and
                              // old particles alike.
                              Math::Vector4D faded = cell.color;
                              faded.w = 0.6f;
                              system->SetParticleEndingColor(faded, faded);
                              system->SetParticleDirection(Zemira::ParticleSystem::kRandomSpin);
                              system->SetParticleRotationSpeed(-5, 5);
                              system->SetPosition(cell.x, cell.y);
                              // Comes after the settings above, since the warm-up runs the system
                              // with the values it has by then.
                              system->WarmUp(1.0f);
                              layer->AddGameObject(system);
                          }
                      });
    Zemira::Game& game =
        harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(kWidth, kHeight), 0));
    // The level and its systems have to be in the scene graph before the view below is drawn.
    harness.RunFrames(3);

    Engine::SceneGraph* scene = game.GetSceneGraph();
    Core::Pointer<Engine::TransformationGroup> eye = new (__FILE__, __LINE__) Engine::TransformationGroup();
    eye->SetTransformation(Math::Matrix4::Translation(0, 0, kCameraDistance));
    Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(90.0f, 1.0f, 1000.0f);
    eye->AddChild(camera);
    scene->AddChild(eye);
    Core::Pointer<Engine::Viewport> viewport =
        new (__FILE__, __LINE__) Engine::Viewport(0, 0, kWidth, kHeight, 0);
    viewport->SetClearColor(Math::Vector4D(0, 0, 0, 1));

    glEnable(GL_TEXTURE_2D);
    scene->ClearWindow(Math::Vector4D(0, 0, 0, 1));
    // A step of zero brings the scene up to date without moving time on.
    scene->UpdateScene(0.0f);
    // The view is drawn by a direct call and not by a harness frame, so the viewport count and
    // index are filled in here.
    scene->viewportCount = 1;
    scene->viewportIndex = 0;
    scene->RenderView(camera, viewport);
    const std::vector<uint8_t> pixels = game.GetRenderer()->ReadPixels();
    ::Test::SaveFrameIfAsked(pixels, kWidth, kHeight, "PARTICLE_SCREENSHOT");

    for (const Cell& cell : cells)
    {
        SCOPED_TRACE(cell.name);
        // For the circle this gives (240 + 160, 160 + 80) = (400, 240), and its lit offset (50, 0)
        // is read at (450, 240).
        const int cx = kWidth / 2 + static_cast<int>(cell.x);
        const int cy = kHeight / 2 + static_cast<int>(cell.y);
        for (const auto& [dx, dy] : cell.lit)
        {
            const ::Test::RGB c = ::Test::PixelAt(pixels, kWidth, cx + dx, cy + dy);
            EXPECT_TRUE(Lit(c)) << "at " << dx << ", " << dy << ": " << c;
            // The system's own colour: its strongest channel stays strongest.
            const float channels[3] = {cell.color.x, cell.color.y, cell.color.z};
            const int values[3] = {c.r, c.g, c.b};
            // With equal channels max_element returns the first, so yellow {1, 1, 0.3} picks red.
            // Green may tie with red in the pixel but must not exceed it.
            const int strongest = static_cast<int>(std::max_element(channels, channels + 3) - channels);
            EXPECT_EQ(*std::max_element(values, values + 3), values[strongest]) << c;
        }
        for (const auto& [dx, dy] : cell.dark)
        {
            const ::Test::RGB c = ::Test::PixelAt(pixels, kWidth, cx + dx, cy + dy);
            EXPECT_FALSE(Lit(c)) << "at " << dx << ", " << dy << ": " << c;
        }
    }
    scene->RemoveChild(eye);
}
} // namespace
