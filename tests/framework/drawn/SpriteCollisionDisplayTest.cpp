/*
 * Checks the lines and circles that a sprite puts into its layer to show its collision shapes and
 * its bounding rectangle. DisplayScene fills a level with one sprite and a collision actor of
 * known shapes; the tests switch a display on, step whole frames and compare the resulting objects
 * with coordinates worked out by hand. Timing matters throughout: a change to the sprite reaches
 * the collision engine in one frame and the display in the next, so a moved sprite needs two
 * updates before its lines follow.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "tests/framework/drawn/SpriteTestSupport.h"
#include "tests/framework/support/FrameworkTestSupport.h"

using DrawnTest::DrawnLevel;

namespace
{
constexpr float kFrame = 1.0f / 60.0f;

// A sprite that notes how many display lines exist when its own update runs.
class DisplaySprite : public Zemira::Sprite
{
public:
    using Zemira::Sprite::Sprite;
    // A count of 2 here means that the internal update had already made the lines; lines made
    // after this call would be noted as 0.
    void Update(float) override { linesAtUpdate.push_back(GetCollisionLines().size()); }
    std::vector<size_t> linesAtUpdate;
};

// A level holding one sprite at (20, 10), z-order 2, whose collision object
// uses actor 0: animation 0 has frames of two, one and one shape (each shape
// a circle of radius 2 at (10 i, 0) and a segment from (10 i - 2, -4) to
// (10 i + 2, -4)), and the rectangle 8 about the origin.
struct DisplayScene
{
    DisplayScene()
        : scene(
              [this](DrawnLevel& s)
              {
                  // The first actor given to the game gets index 0, the one set on the sprite
                  // below. It has one animation where the sprite has two, so the sprite's
                  // animation 1 has no shapes to go with it.
                  Collision2D::CollisionActor* actor = DrawnTest::MakeShapesActor(*s.game, {{2, 1, 1}});
                  sprite = new DisplaySprite(DrawnTest::WalkAndJump(s.folder));
                  sprite->SetPosition(20, 10);
                  sprite->SetZOrder(2.0f);
                  FrameworkTest::AddActorCollision(*sprite, *s.layer, actor);
                  sprite->SetCollisionActorIndex(0);
                  s.layer->AddGameObject(sprite);
              })
    {
    }
    // Each step is a whole frame, so Update(2) is the least that carries a change of position,
    // flip or frame into the display.
    void Update(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            scene.Update(kFrame);
    }
    // Looks the object up by its id and then compares addresses, so a different object found under
    // the same id does not count.
    bool InLayer(const Zemira::GameObject& object) const
    {
        return scene.layer->GetGameObject(object.GetID()) == &object;
    }

    // Must stay declared before scene. Members are initialised in this order, and the callback run
    // by scene's constructor assigns sprite; declared after it, the nullptr here would wipe out
    // that pointer.
    DisplaySprite* sprite = nullptr;
    DrawnLevel scene;
};

// Start and end are compared in order, so a line drawn the other way round fails too. Exact
// equality works because the coordinates are small whole numbers, which floats hold without
// rounding.
void ExpectLine(const Zemira::Line& line, Math::Point2D start, Math::Point2D end, const std::string& what)
{
    EXPECT_EQ(line.GetStartPoint().x, start.x) << what;
    EXPECT_EQ(line.GetStartPoint().y, start.y) << what;
    EXPECT_EQ(line.GetEndPoint().x, end.x) << what;
    EXPECT_EQ(line.GetEndPoint().y, end.y) << what;
}

bool SameColor(const Math::Vector4D& a, const Math::Vector4D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The display objects are made by the sprite's internal update, before its
// own update, from the shapes of the last collision update, in the sprite's
// layer, just in front of it.
TEST(SpriteCollisionDisplayTest, TurningTheShapeDisplayOnShowsTheCurrentShapesAtTheNextUpdate)
{
    DisplayScene d;
    const Math::Vector4D red(1, 0, 0, 1);
    d.sprite->SetCollisionDataColor(red);
    d.sprite->SetVisibleCollisionData(true);
    EXPECT_TRUE(d.sprite->GetCollisionLines().empty()) << "made at the next internal update";
    // Forgets updates that ran before the display was turned on, so that the list compared below
    // holds the one entry of the next frame.
    d.sprite->linesAtUpdate.clear();
    d.Update();
    // The braces make a list with the single element 2, not two elements: one update ran, and it
    // saw two lines.
    EXPECT_EQ(d.sprite->linesAtUpdate, std::vector<size_t>{2});
    ASSERT_EQ(d.sprite->GetCollisionLines().size(), 2u);
    ASSERT_EQ(d.sprite->GetCollisionCircles().size(), 2u);
    EXPECT_EQ(d.sprite->GetShownLineCount(), 2u);
    EXPECT_EQ(d.sprite->GetShownCircleCount(), 2u);
    // Local points plus the sprite's position (20, 10): segment 0 runs from (-2, -4) to (2, -4)
    // and lands at (18, 6) to (22, 6). Segment 1 starts 10 further right, at 28.
    ExpectLine(*d.sprite->GetCollisionLines()[0], {18, 6}, {22, 6}, "segment 0");
    ExpectLine(*d.sprite->GetCollisionLines()[1], {28, 6}, {32, 6}, "segment 1");
    for (size_t i = 0; i < 2; ++i)
    {
        const Zemira::Circle& circle = *d.sprite->GetCollisionCircles()[i];
        EXPECT_EQ(circle.GetRadius(), 2.0f);
        EXPECT_EQ(circle.GetPositionX(), 20.0f + 10.0f * static_cast<float>(i));
        EXPECT_EQ(circle.GetPositionY(), 10.0f);
    }
    // The raw pointers are kept so that the objects of this frame can be looked for again after
    // the next one, which shows that they are kept and not made anew.
    std::vector<Zemira::GameObject*> shown;
    for (const auto& line : d.sprite->GetCollisionLines())
        shown.push_back(line.Get());
    for (const auto& circle : d.sprite->GetCollisionCircles())
        shown.push_back(circle.Get());
    for (Zemira::GameObject* object : shown)
    {
        EXPECT_EQ(object->GetLayer(), d.scene.layer);
        // The sprite's z-order 2 plus 0.1. The sum is not exact in binary, hence the tolerant
        // comparison.
        EXPECT_FLOAT_EQ(object->GetZOrder(), 2.1f);
        EXPECT_TRUE(object->GetVisible());
        EXPECT_TRUE(SameColor(object->GetModulationColor(), red));
    }
    d.Update();
    for (Zemira::GameObject* object : shown)
        EXPECT_TRUE(d.InLayer(*object));
    EXPECT_EQ(d.sprite->GetCollisionLines().size(), 2u) << "the same objects follow the shapes";
}

// The collision engine computes the shapes at the end of a frame from the
// frame, flips and position the sprite had at the start of it; the display
// reads them in the next frame.
TEST(SpriteCollisionDisplayTest, TheDisplayTrailsAMovingOrFlippingSpriteByOneFrame)
{
    DisplayScene d;
    d.sprite->SetVisibleCollisionData(true);
    d.Update();
    // These refer to the display objects themselves, not to slots of the sprite's lists. They can
    // be read after every update below because the objects are reused and only given new
    // coordinates.
    const Zemira::Line& first = *d.sprite->GetCollisionLines()[0];
    // The second circle is used because it lies 10 off the sprite's origin. The first one sits on
    // the origin, where a horizontal flip would not move it.
    const Zemira::Circle& second = *d.sprite->GetCollisionCircles()[1];

    d.sprite->SetPosition(50, 10);
    d.Update();
    ExpectLine(first, {18, 6}, {22, 6}, "one frame after the move");
    d.Update();
    ExpectLine(first, {48, 6}, {52, 6}, "two frames after the move");

    // At x 50 the circle is at 50 + 10 = 60; mirrored about the origin, its offset becomes -10 and
    // it moves to 40.
    d.sprite->SetFlipHorizontal(true);
    d.Update();
    EXPECT_EQ(second.GetPositionX(), 60.0f) << "the flip is handed over in this frame";
    d.Update();
    EXPECT_EQ(second.GetPositionX(), 40.0f) << "and shown in the next";
}

TEST(SpriteCollisionDisplayTest, SurplusObjectsStayAsTheyWereAndTurningTheDisplayOffRemovesThemAll)
{
    DisplayScene d;
    d.sprite->SetCollisionDataColor(Math::Vector4D(1, 0, 0, 1));
    d.sprite->SetVisibleCollisionData(true);
    d.Update();
    // The lists are copied because turning the display off empties the sprite's own ones, while
    // these objects are still examined afterwards.
    const std::vector<Core::Pointer<Zemira::Line>> lines = d.sprite->GetCollisionLines();
    const std::vector<Core::Pointer<Zemira::Circle>> circles = d.sprite->GetCollisionCircles();

    // Frame 1 has one shape, shown a frame after it was handed over; a new
    // colour then shows on what is updated only.
    d.sprite->SetCurrentFrameIndex(1, false);
    d.Update(2);
    d.sprite->SetCollisionDataColor(Math::Vector4D(0, 0, 1, 1));
    d.Update();
    // The shown count follows the current shapes, while the list keeps what was made before: one
    // line in use, two in existence.
    EXPECT_EQ(d.sprite->GetShownLineCount(), 1u);
    EXPECT_EQ(d.sprite->GetShownCircleCount(), 1u);
    ASSERT_EQ(d.sprite->GetCollisionLines().size(), 2u);
    EXPECT_TRUE(SameColor(lines[0]->GetModulationColor(), Math::Vector4D(0, 0, 1, 1)));
    EXPECT_TRUE(SameColor(lines[1]->GetModulationColor(), Math::Vector4D(1, 0, 0, 1)));
    // The second segment keeps the place it had in frame 0, since nothing updates it while the
    // frame has one shape.
    ExpectLine(*lines[1], {28, 6}, {32, 6}, "the surplus segment");
    EXPECT_EQ(circles[1]->GetPositionX(), 30.0f);

    // A later z-order of the sprite does not move what exists.
    d.sprite->SetZOrder(5.0f);
    // A z-order worked out anew in each update would give 5.1 here.
    d.Update();
    EXPECT_FLOAT_EQ(lines[0]->GetZOrder(), 2.1f);

    d.sprite->SetVisibleCollisionData(false);
    EXPECT_TRUE(d.sprite->GetCollisionLines().empty());
    EXPECT_TRUE(d.sprite->GetCollisionCircles().empty());
    EXPECT_EQ(d.sprite->GetShownLineCount(), 0u);
    EXPECT_EQ(d.sprite->GetShownCircleCount(), 0u);
    // The sprite's lists are empty as soon as the display is turned off; the layer is asked only
    // after another update.
    d.Update();
    for (const auto& line : lines)
        EXPECT_FALSE(d.InLayer(*line));
    for (const auto& circle : circles)
        EXPECT_FALSE(d.InLayer(*circle)) << "the surplus ones too";
    d.Update(2);
    EXPECT_TRUE(d.sprite->GetCollisionLines().empty()) << "off stays off";
}

TEST(SpriteCollisionDisplayTest, TheBoundingRectangleIsShownAsFourEdgesAndRemovedWhenTurnedOff)
{
    DisplayScene d;
    const Math::Vector4D yellow(1, 1, 0, 1);
    d.sprite->SetBoundingRectangleColor(yellow);
    d.sprite->SetVisibleBoundingRectangle(true);
    d.Update();
    // Each edge starts where the one before ended: top, right, bottom, left, clockwise with y
    // pointing up. The sides are the sprite's position plus or minus 8, so 20 - 8 = 12 and 10 + 8
    // = 18.
    EXPECT_TRUE(d.sprite->GetCollisionLines().empty()) << "the shape display is off";
    // World rectangle: top 18, left 12, right 28, bottom 2.
    const Math::Point2D corners[4][2] = {
        {{12, 18}, {28, 18}}, {{28, 18}, {28, 2}}, {{28, 2}, {12, 2}}, {{12, 2}, {12, 18}}};
    std::vector<Zemira::Line*> edges;
    for (size_t edge = 0; edge < 4; ++edge)
    {
        Zemira::Line* line = d.sprite->GetBoundingRectangleLine(edge);
        // Has to stop the test on null, since the line is dereferenced next.
        ASSERT_NE(line, nullptr) << edge;
        ExpectLine(*line, corners[edge][0], corners[edge][1], "edge " + std::to_string(edge + 1));
        EXPECT_TRUE(SameColor(line->GetModulationColor(), yellow));
        EXPECT_FLOAT_EQ(line->GetZOrder(), 2.1f);
        edges.push_back(line);
    }
    d.sprite->SetPosition(30, 10);
    // Two updates for the one-frame delay; the edge then runs from 30 - 8 = 22 to 30 + 8 = 38.
    d.Update(2);
    ExpectLine(*edges[0], {22, 18}, {38, 18}, "the same top edge, moved");

    d.sprite->SetVisibleBoundingRectangle(false);
    d.Update();
    for (size_t edge = 0; edge < 4; ++edge)
        EXPECT_EQ(d.sprite->GetBoundingRectangleLine(edge), nullptr);
    // The sprite no longer naming its edges does not prove that they left the layer, so the
    // layer's objects are searched for lines as well.
    std::vector<Zemira::GameObject*> live;
    d.scene.layer->GetGameObjects(live);
    for (Zemira::GameObject* object : live)
        EXPECT_EQ(dynamic_cast<Zemira::Line*>(object), nullptr);
}

TEST(SpriteCollisionDisplayTest, NothingIsShownWithoutAnActorIndexOrACollisionObject)
{
    DisplayScene d;
    // Covers the opposite gap to the other sprite: this one has an actor index but no collision
    // object, the other has a collision object but index -1.
    auto* bodiless = new Zemira::Sprite(DrawnTest::WalkAndJump(d.scene.folder));
    bodiless->SetCollisionActorIndex(0);
    d.scene.layer->AddGameObject(bodiless);
    d.sprite->SetCollisionActorIndex(-1);
    // The cast gives both entries the type Zemira::Sprite*, without which the braced list has no
    // common element type.
    for (Zemira::Sprite* sprite : {static_cast<Zemira::Sprite*>(d.sprite), bodiless})
    {
        sprite->SetVisibleCollisionData(true);
        sprite->SetVisibleBoundingRectangle(true);
    }
    d.Update(3);
    for (Zemira::Sprite* sprite : {static_cast<Zemira::Sprite*>(d.sprite), bodiless})
    {
        EXPECT_TRUE(sprite->GetCollisionLines().empty());
        EXPECT_TRUE(sprite->GetCollisionCircles().empty());
        EXPECT_EQ(sprite->GetBoundingRectangleLine(0), nullptr);
    }
    std::vector<Zemira::GameObject*> live;
    d.scene.layer->GetGameObjects(live);
    // Counting everything in the layer also catches a display object that the sprites' own getters
    // do not report.
    EXPECT_EQ(live.size(), 3u) << "the camera and the two sprites";
}

// A copy takes the display settings but makes display objects of its own.
TEST(SpriteCollisionDisplayTest, ACopyOfADisplayingSpriteBuildsItsOwnDisplayObjects)
{
    DisplayScene d;
    d.sprite->SetVisibleCollisionData(true);
    d.sprite->SetCollisionDataColor(Math::Vector4D(0, 1, 0, 1));
    // Animation 1 and frame 1 differ from the values a new sprite starts with, so the checks on
    // the copy can tell copied from default.
    d.sprite->SetCurrentAnimationIndex(1, false);
    d.sprite->SetCurrentFrameIndex(1, false);
    d.Update();
    Core::Pointer<Zemira::Sprite> copy = static_cast<Zemira::Sprite*>(d.sprite->Clone());
    EXPECT_TRUE(copy->GetCollisionLines().empty());
    EXPECT_EQ(copy->GetShownLineCount(), 0u);
    EXPECT_TRUE(copy->GetVisibleCollisionData());
    EXPECT_EQ(copy->GetCollisionActorIndex(), 0);
    EXPECT_TRUE(SameColor(copy->GetCollisionDataColor(), Math::Vector4D(0, 1, 0, 1)));
    ASSERT_NE(copy->GetNode(), nullptr);
    EXPECT_NE(copy->GetNode(), d.sprite->GetNode());
    EXPECT_EQ(copy->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(copy->GetCurrentFrameIndex(), 1u);
    // Exactly one child, the copy's own node: the original's node must not be attached to the copy
    // as well.
    ASSERT_EQ(copy->GetSceneNode()->GetChildren().size(), 1u);
    EXPECT_EQ(copy->GetSceneNode()->GetChildren()[0].Get(), copy->GetNode());

    // The actor has shapes for animation 0 only. Switching to it also starts at frame 0, whose two
    // shapes give the two lines expected below.
    copy->SetCurrentAnimationIndex(0, false);
    d.scene.layer->AddGameObject(copy.Get());
    d.Update(3);
    ASSERT_EQ(copy->GetCollisionLines().size(), 2u);
    for (const auto& line : copy->GetCollisionLines())
    {
        for (const auto& original : d.sprite->GetCollisionLines())
            EXPECT_NE(line.Get(), original.Get());
    }
}
} // namespace
