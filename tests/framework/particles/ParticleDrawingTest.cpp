// Particle systems drawn through the level's viewport on OpenGL: one system
// per emitter shape, warmed up, read back pixel for pixel. Set
// PARTICLE_SCREENSHOT to a file name to keep the frame as a PNG. And whether
// a system is in a viewport, from its culling box and the camera's frustum.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "framework/loop/Zemira_FindObject.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"

namespace
{
constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 320;

struct EmitterCell
{
    // Serves as the object's name for FindObject and as the trace label, so two cells must not
    // share one.
    const char* name;
    float x, y;
    Math::Vector4D color;
    // A factory, not an object: calling it makes a fresh emitter, which goes straight to
    // SetEmitter.
    std::function<Zemira::ParticleEmitter*()> emitter;
    // Upper end of the speed range; the test takes half of it as the lower end. At 0 the particles
    // stay where they were emitted, so the picture shows the bare shape.
    float speed;
    // Points of the cell (relative to its centre) that must be lit, and
    // points that must stay dark.
    std::vector<std::pair<int, int>> lit;
    std::vector<std::pair<int, int>> dark;
};

// Three columns by two rows over the 480 x 320 frame give each shape a cell of 160 x 160. The
// widest shapes run from -60 to 60, which leaves 20 units to the cell's border on either side, so
// that a neighbour does not light a point that must stay dark.
std::vector<EmitterCell> EmitterCells()
{
    return {
        {"point",
         -160,
         80,
         {1, 0.5f, 0.2f, 1},
         [] {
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
             // Points on this line satisfy y = x / 2: (40, 20) and (-40, -20) lie on it, (0, 30)
             // and (20, -30) well off it.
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
             // The dark point (15, 15) is about 21 from the centre, far inside the ring of radius
             // 50.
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
             // Same radius as the circle, but here the centre must be lit, which tells the two
             // shapes apart. The dark point (60, 60) is about 85 from the centre.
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
    // The sum lets one strong channel light a pixel by itself, while a dim 30, 30, 30 gives
    // exactly 90 and still counts as dark.
    return c.r + c.g + c.b > 90;
}

TEST(ParticleDrawingTest, EachEmitterShapeShowsInItsOwnColour)
{
    const std::vector<EmitterCell> cells = EmitterCells();
    DrawnTest::DrawnLevel drawn(
        [&cells](DrawnTest::DrawnLevel& level)
        {
            // The image has to be on disk before the first system is built from its path; all the
            // cells share it.
            const std::string puff = level.folder.Path("puff.png");
            EXPECT_TRUE(TestImages::WritePng(puff, 32, 32, TestImages::SoftPuff(32)));
            // A fixed seed gives the same particles in each run, so the pixel checks do not depend
            // on luck.
            Zemira::RandomSeed(11);
            for (const EmitterCell& cell : cells)
            {
                auto* system = new Zemira::ParticleSystem(puff.c_str(), 300, 200.0f, {0, 0});
                system->SetName(cell.name);
                system->SetEmitter(cell.emitter());
                system->SetEmissionRate(300, 300);
                // The point cell gets 22.5 to 45; the others get 0 to 0 and, with the zero gravity
                // passed above, do not drift off their shape.
                system->SetParticleSpeed(cell.speed * 0.5f, cell.speed);
                system->SetParticleStartingScale({0.35f, 0.35f}, {0.45f, 0.45f});
                system->SetParticleEndingScale({0.25f, 0.25f}, {0.3f, 0.3f});
                system->SetParticleStartingColor(cell.color, cell.color);
                Math::Vector4D faded = cell.color;
                faded.w = 0.6f;
                system->SetParticleEndingColor(faded, faded);
                system->SetParticleDirection(Zemira::ParticleSystem::kRandomSpin);
                system->SetParticleRotationSpeed(-5, 5);
                system->SetPosition(cell.x, cell.y);
                // Comes after the setters because its steps already emit with them. One second at
                // 300 particles a second is enough to fill the pool of 300.
                system->WarmUp(1.0f);
                level.layer->AddGameObject(system);
            }
        },
        kFrameWidth, kFrameHeight);
    // One frame without emission: the warmed-up particles as they are.
    for (const EmitterCell& cell : cells)
        Zemira::FindObject<Zemira::ParticleSystem>(cell.name)->SetEmissionRate(0, 0);
    // A step of zero ages and moves no particle, so the frame shows what WarmUp left.
    drawn.Update(0.0f);
    const std::vector<uint8_t> pixels = drawn.ReadPixels();
    ::Test::SaveFrameIfAsked(pixels, kFrameWidth, kFrameHeight, "PARTICLE_SCREENSHOT");

    for (const EmitterCell& cell : cells)
    {
        SCOPED_TRACE(cell.name);
        for (const auto& [dx, dy] : cell.lit)
        {
            const ::Test::RGB c =
                drawn.At(pixels, static_cast<int>(cell.x) + dx, static_cast<int>(cell.y) + dy);
            EXPECT_TRUE(Lit(c)) << "at " << dx << ", " << dy << ": " << c;
            // The system's own colour: its strongest channel stays strongest.
            const float channels[3] = {cell.color.x, cell.color.y, cell.color.z};
            const int values[3] = {c.r, c.g, c.b};
            // With equal channels max_element gives the first: the disk's {1, 1, 0.3} yields index
            // 0, so red must be as bright as the brightest channel read back.
            const int strongest = static_cast<int>(std::max_element(channels, channels + 3) - channels);
            EXPECT_EQ(*std::max_element(values, values + 3), values[strongest]) << c;
        }
        for (const auto& [dx, dy] : cell.dark)
        {
            const ::Test::RGB c =
                drawn.At(pixels, static_cast<int>(cell.x) + dx, static_cast<int>(cell.y) + dy);
            EXPECT_FALSE(Lit(c)) << "at " << dx << ", " << dy << ": " << c;
        }
    }
}

// A system is in a viewport unless its culling box lies wholly outside the
// frustum; one straddling a side plane counts. No camera, no viewport.
TEST(ParticleDrawingTest, ASystemIsInAViewportUnlessItsBoxIsWhollyOutside)
{
    // Half a box is 10 and the window reaches 80 to the right and 60 down. At x = 85 the box
    // starts at 75 and still overlaps; at x = 95 it starts at 85 and is out. At y = -65 it reaches
    // up to -55, inside the edge at -60.
    struct Case
    {
        const char* name;
        float x, y;
        bool inside;
    };
    // The window shows 160 x 120 units about the origin; boxes are 20 wide.
    const std::vector<Case> cases = {{"centre", 0, 0, true},
                                     {"straddling the right edge", 85, 0, true},
                                     {"straddling the bottom edge", 0, -65, true},
                                     {"just beyond the right edge", 95, 0, false},
                                     {"far away", 1000, 1000, false}};
    DrawnTest::DrawnLevel drawn(
        [&cases](DrawnTest::DrawnLevel& level)
        {
            for (const Case& c : cases)
            {
                // The last number but one is the culling size, here the 20 the cases reckon with.
                // No image is written for the name, as no pixels are read here.
                auto* system = new Zemira::ParticleSystem("missing.png", 1, 20.0f, {0, 0});
                system->SetName(c.name);
                system->SetPosition(c.x, c.y);
                level.layer->AddGameObject(system);
            }
        });
    drawn.Update(1.0f / 60.0f);
    for (const Case& c : cases)
    {
        Zemira::ParticleSystem* system = Zemira::FindObject<Zemira::ParticleSystem>(c.name);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->IsInViewport(drawn.viewport), c.inside) << c.name;
        EXPECT_FALSE(system->IsInViewport(nullptr));
    }
    // As large as the window but given no camera. The system asked about is the centred one, which
    // passed above, so the camera makes the difference.
    Core::Pointer<Zemira::Viewport> blind = new Zemira::Viewport(0, 0, 160, 120);
    EXPECT_FALSE(Zemira::FindObject<Zemira::ParticleSystem>("centre")->IsInViewport(blind.Get()));
}
} // namespace
