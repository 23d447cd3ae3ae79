// The framework's drawn objects in a running level on offscreen OpenGL,
// checked on the pixels read back.
#include <gtest/gtest.h>

#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Text.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using DrawnTest::DrawnLevel;
using ::Test::RGB;

namespace
{
const RGB kBlack{0, 0, 0};
const RGB kRedPixel{255, 0, 0};
const RGB kGreenPixel{0, 255, 0};
const RGB kBluePixel{0, 0, 255};
const RGB kYellowPixel{255, 255, 0};

Core::Pointer<Zemira::SpriteAnimation> CutSheet(const std::string& path, uint32_t columns, uint32_t rows,
                                                const std::vector<float>& delays, const char* name)
{
    Core::Pointer<Zemira::SpriteAnimation> animation =
        new Zemira::SpriteAnimation(path.c_str(), columns, rows, delays);
    animation->SetName(name);
    return animation;
}

// A 2 x 2 sheet of three frames, 32-pixel cells: bottom-left red,
// bottom-right green, top-left blue, the unused top-right cell white.
Zemira::Sprite* AddThreeFrameSprite(DrawnLevel& scene)
{
    const std::string sheet =
        DrawnTest::WriteSheet(scene.folder, "THREE.png", 32, 32, 2, 2,
                              {DrawnTest::kRed, DrawnTest::kGreen, DrawnTest::kBlue, DrawnTest::kWhite});
    auto* sprite = new Zemira::Sprite({CutSheet(sheet, 2, 2, {0.25f, 0.25f, 0.25f}, "THREE")});
    sprite->Play(true);
    scene.layer->AddGameObject(sprite);
    return sprite;
}

// Frame i of the sheet is the cell at column i mod 2, row i div 2 from the
// bottom, and a frame stays while the time gathered on it is not above its
// delay: updates of 1/8 s show each frame for three updates (0.125 and
// 0.25 do not pass 0.25, 0.375 does, and the excess is dropped).
TEST(DrawnObjectsGLTest, AThreeFrameSheetShowsItsCellsFromTheBottomLeftSteppingAtAQuarterSecond)
{
    Zemira::Sprite* sprite = nullptr;
    DrawnLevel scene([&sprite](DrawnLevel& s) { sprite = AddThreeFrameSprite(s); });
    ASSERT_NE(sprite, nullptr);
    const std::vector<RGB> expected = {kRedPixel,  kRedPixel,  kGreenPixel, kGreenPixel, kGreenPixel,
                                       kBluePixel, kBluePixel, kBluePixel,  kRedPixel};
    // The frame shown since the first update, before any time was spent on it.
    sprite->SetCurrentFrameIndex(0, true);
    sprite->GetNode()->frameTime = 0.0f;
    for (size_t update = 0; update < expected.size(); ++update)
    {
        scene.Update(0.125f);
        const std::vector<uint8_t> pixels = scene.ReadPixels();
        EXPECT_EQ(scene.At(pixels, 0, 0), expected[update]) << "after update " << update + 1;
        // The quad covers the frame's 32 x 32 pixels and no more.
        EXPECT_EQ(scene.At(pixels, 14, -14), expected[update]) << "after update " << update + 1;
        EXPECT_EQ(scene.At(pixels, 18, 0), kBlack) << "after update " << update + 1;
    }
}

// "AB" in a font whose A cell is red and B cell blue, every glyph advancing
// 10 pixels in a 16-pixel cell: A spans x 0 to 16 from the text's position,
// B 10 to 26 and is drawn over A where they overlap.
TEST(DrawnObjectsGLTest, ATextLaysOutItsCharactersFromItsPositionAlongTheAdvance)
{
    Zemira::Text* text = nullptr;
    DrawnLevel scene(
        [&text](DrawnLevel& s)
        {
            const std::string font =
                DrawnTest::WriteFont(s.folder, "Blocks", {{'A', DrawnTest::kRed}, {'B', DrawnTest::kBlue}});
            text = new Zemira::Text("AB", font.c_str());
            text->SetPosition(-20, -10);
            s.layer->AddGameObject(text);
        });
    ASSERT_NE(text, nullptr);
    scene.Update(1.0f / 60.0f);
    const std::vector<uint8_t> pixels = scene.ReadPixels();
    struct Probe
    {
        int32_t x, y;
        RGB color;
    };
    // Offsets from the text's position (-20, -10).
    for (const Probe& p :
         {Probe{2, 2, kRedPixel}, Probe{8, 13, kRedPixel}, Probe{12, 8, kBluePixel}, Probe{24, 8, kBluePixel},
          Probe{28, 8, kBlack}, Probe{8, 18, kBlack}, Probe{-3, 8, kBlack}, Probe{8, -3, kBlack}})
        EXPECT_EQ(scene.At(pixels, -20 + p.x, -10 + p.y), p.color) << "at offset " << p.x << ", " << p.y;

    // The colour and opacity set during a frame show in that frame.
    text->SetModulationColor(0, 1, 0, 1);
    scene.Update(1.0f / 60.0f);
    EXPECT_EQ(scene.At(scene.ReadPixels(), -12, -2), kBlack) << "red times green";
    EXPECT_EQ(scene.At(scene.ReadPixels(), -4, -2), kBlack) << "blue times green";
    text->SetModulationColor(1, 1, 1, 1);
    text->SetText("BA");
    scene.Update(1.0f / 60.0f);
    EXPECT_EQ(scene.At(scene.ReadPixels(), -18, -8), kBluePixel);
    EXPECT_EQ(scene.At(scene.ReadPixels(), -4, -2), kRedPixel);
}

// A circle outline of radius 30 about (-40, 0) and a line from (10, -30) to
// (70, 30), each in its object's colour from its first update on.
TEST(DrawnObjectsGLTest, ACircleDrawsItsOutlineAboutItsPositionAndALineBetweenItsPoints)
{
    Zemira::Circle* circle = nullptr;
    Zemira::Line* line = nullptr;
    DrawnLevel scene(
        [&](DrawnLevel& s)
        {
            circle = new Zemira::Circle(30.0f);
            circle->SetPosition(-40, 0);
            circle->SetModulationColor(0, 1, 0, 1);
            line = new Zemira::Line({10, -30}, {70, 30});
            line->SetModulationColor(1, 1, 0, 1);
            s.layer->AddGameObject(circle);
            s.layer->AddGameObject(line);
        });
    scene.Update(1.0f / 60.0f);
    std::vector<uint8_t> pixels = scene.ReadPixels();
    for (const auto& [x, y] :
         {std::pair{-10, 0}, std::pair{-70, 0}, std::pair{-40, 30}, std::pair{-40, -30}, std::pair{-19, 21}})
        EXPECT_TRUE(scene.Near(pixels, x, y, kGreenPixel)) << "outline at " << x << ", " << y;
    EXPECT_EQ(scene.At(pixels, -40, 0), kBlack) << "an outline, not a disc";
    EXPECT_EQ(scene.At(pixels, -40, 15), kBlack);
    for (const auto& [x, y] : {std::pair{10, -30}, std::pair{40, 0}, std::pair{69, 29}})
        EXPECT_TRUE(scene.Near(pixels, x, y, kYellowPixel)) << "line at " << x << ", " << y;
    EXPECT_FALSE(scene.Near(pixels, 40, 20, kYellowPixel, 3));
    EXPECT_FALSE(scene.Near(pixels, 80, 40, kYellowPixel, 3)) << "the segment ends at its end point";

    // A new radius and a moved end show at the next drawing; the circle's
    // centre stays.
    circle->SetRadius(10.0f);
    line->SetEndPoint({70, -30});
    scene.Update(1.0f / 60.0f);
    pixels = scene.ReadPixels();
    EXPECT_TRUE(scene.Near(pixels, -30, 0, kGreenPixel));
    EXPECT_FALSE(scene.Near(pixels, -10, 0, kGreenPixel, 2));
    EXPECT_TRUE(scene.Near(pixels, 40, -30, kYellowPixel));
    EXPECT_FALSE(scene.Near(pixels, 40, 0, kYellowPixel, 3));
}
} // namespace

namespace
{
Core::Pointer<Zemira::SpriteAnimation> GameSheet(const char* name, uint32_t columns, uint32_t rows,
                                                 const std::vector<float>& delays)
{
    const std::string path = std::string(CONTENT_TREE_DIR) + "/Resources/Animations/" + name + ".png";
    return CutSheet(path, columns, rows, delays, name);
}

// A small level with one of every drawn object, from the game's own sheets
// and font: an animated player, an enemy showing its collision circle and
// bounding rectangle, the layer's static walls, a text, a circle, a line, a
// head-up compass in the corner, and a second viewport looking through a
// camera twice as far away. Set DRAWN_OBJECTS_SCREENSHOT to a PNG path to
// keep the picture.
TEST(DrawnObjectsGLTest, ALevelWithEveryKindOfDrawnObject)
{
    Zemira::Circle* circle = nullptr;
    DrawnLevel scene(
        [&circle](DrawnLevel& s)
        {
            Zemira::Layer& layer = *s.layer;
            s.viewport->SetClearColor(Math::Vector4D(0.08f, 0.1f, 0.16f, 1));
            layer.AddStaticLineSegment({-150, -110}, {150, -110}, 0, 1);
            layer.AddStaticLineSegment({150, -110}, {150, 110}, 0, 2);
            layer.AddStaticLineSegment({-150, 110}, {-150, -110}, 0, 3);
            layer.AddStaticCircle({-120, 30}, 16.0f, 0, 4);
            layer.SetCollisionDataColor(Math::Vector4D(1, 0.5f, 0, 1));
            layer.SetVisibleCollisionData(true);

            auto* player = new Zemira::Sprite({GameSheet("PLAYERFRONT", 2, 2, {0.25f, 0.25f, 0.25f})});
            player->SetScale(2, 2);
            player->SetPosition(-60, 10);
            player->Play(true);
            layer.AddGameObject(player);

            auto* enemy = new Zemira::Sprite({GameSheet("ENEMYLEFT", 2, 1, {0.25f, 0.25f})});
            enemy->SetPosition(20, 10);
            enemy->SetOpacity(0.8f);
            enemy->Play(true);
            FrameworkTest::AddActorCollision(*enemy, layer, FrameworkTest::MakeCircleActor(*s.game, 16.0f));
            enemy->SetCollisionActorIndex(0);
            enemy->SetCollisionDataColor(Math::Vector4D(0, 1, 0, 1));
            enemy->SetVisibleCollisionData(true);
            enemy->SetBoundingRectangleColor(Math::Vector4D(1, 1, 0, 1));
            enemy->SetVisibleBoundingRectangle(true);
            layer.AddGameObject(enemy);

            auto* text = new Zemira::Text(
                "Every drawn object",
                (std::string(CONTENT_TREE_DIR) + "\\Resources\\Fonts\\DefaultFont\\DefaultFont").c_str());
            text->SetPosition(-140, 80);
            text->SetModulationColor(0.9f, 0.9f, 1.0f, 1.0f);
            layer.AddGameObject(text);

            circle = new Zemira::Circle(30.0f);
            circle->SetPosition(90, -50);
            circle->SetModulationColor(0, 1, 1, 1);
            layer.AddGameObject(circle);
            auto* line = new Zemira::Line({40, -100}, {140, 0});
            line->SetModulationColor(1, 0, 1, 1);
            layer.AddGameObject(line);

            auto* compass = new Zemira::Sprite({GameSheet("COMPASS", 1, 1, {1.0f})});
            compass->SetHUDObject(true);
            compass->SetPosition(125, 85);
            compass->SetRotationAngle(30.0f);
            layer.AddGameObject(compass);

            auto* far = new Zemira::Camera(45.0f);
            far->SetZOrder(2.0f * DrawnTest::PixelExactDistance(240));
            layer.AddGameObject(far);
            auto* inset = new Zemira::Viewport(8, 8, 96, 72);
            inset->SetCamera(far);
            inset->SetClearColor(Math::Vector4D(0.2f, 0.2f, 0.25f, 1));
            s.level->AddViewport(inset);
        },
        320, 240);
    // The game shows its own cursor sprites, not the HUD's pointer.
    scene.game->GetHUD()->SetCursorVisible(false);
    for (int i = 0; i < 20; ++i)
        scene.Update(1.0f / 60.0f);
    const std::vector<uint8_t> pixels = scene.ReadPixels();
    ::Test::SaveFrameIfAsked(pixels, scene.width, scene.height, "DRAWN_OBJECTS_SCREENSHOT");

    // Smoothed lines over a coloured clear: each channel of the colour
    // clearly up, the others near the background's.
    auto shows = [&](int32_t x, int32_t y, const RGB& want)
    {
        for (int32_t dy = -2; dy <= 2; ++dy)
            for (int32_t dx = -2; dx <= 2; ++dx)
            {
                const RGB seen = scene.At(pixels, x + dx, y + dy);
                auto up = [](int channel, int wanted) { return wanted > 0 ? channel > 100 : channel < 90; };
                if (up(seen.r, want.r) && up(seen.g, want.g) && up(seen.b, want.b))
                    return true;
            }
        return false;
    };
    const RGB background = scene.At(pixels, 0, -80);
    EXPECT_NE(scene.At(pixels, -60, 10), background) << "the player";
    EXPECT_TRUE(shows(120, -50, RGB{0, 255, 255})) << "the circle";
    EXPECT_TRUE(shows(90, -50, RGB{255, 0, 255})) << "the line";
    EXPECT_TRUE(shows(31, 21, RGB{0, 255, 0})) << "the enemy's collision circle";
    EXPECT_TRUE(shows(36, 0, RGB{255, 255, 0})) << "the enemy's bounding rectangle";
    EXPECT_TRUE(shows(0, -110, RGB{255, 0, 0})) << "a static wall, orange";
    EXPECT_TRUE(shows(-120, 14, RGB{255, 0, 0})) << "the static circle, orange";
    EXPECT_NE(::Test::PixelAt(pixels, scene.width, 12, 12), background) << "the inset viewport";

    ASSERT_NE(circle, nullptr);
}
} // namespace
