/*
 * Builds circles and lines and checks the point lists and colours their nodes hold, without
 * reading pixels back. A shape's outline lives in its node in local coordinates, and the node
 * hangs under the object's scene node, whose transformation places it in the layer. Geometry
 * changes reach the node at once, while colour and opacity wait for the level's next update. The
 * last test follows the layer as it makes, recolours and removes shape objects for its static
 * collision data.
 */
#include <gtest/gtest.h>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/math/Math_Matrix4.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"

using DrawnTest::DrawnLevel;

namespace
{
// A point of a shape's outline in its layer.
Math::Vector3D InLayer(const Zemira::GameObject& object, const Math::Vector3D& local)
{
    // Takes the transformation from the scene node, not the shape's node, because the points are
    // stored relative to the object and the position is applied above them.
    return object.GetSceneNode()->GetTransformation() * local;
}

// The outline joins the points at every 5 degrees from 0 to 360 in pairs,
// so it is closed; its centre is the object's position.
TEST(ShapeObjectTest, ACircleOutlinesItsRadiusAboutItsPositionAndRebuildsAtOnce)
{
    Zemira::Circle circle(10.0f);
    circle.SetPosition(100, 50);
    // This is a reference into the node's own list, read again at the end of the test, so it needs
    // that node to outlive the change of radius.
    const std::vector<Math::Vector3D>& points = circle.GetNode()->points;
    // 0 to 360 in steps of 5 gives 73 angles, and each takes two entries, so 146 points.
    ASSERT_EQ(points.size(), 2u * 73u);
    EXPECT_EQ(circle.GetNode()->parent, circle.GetSceneNode().Get());
    // The second entry of pair i lies at angle 5 * i: points[1] is at 0 degrees and the last
    // point, index 145, is pair 72 at 360 degrees.
    const Math::Vector3D start = InLayer(circle, points[1]);
    const Math::Vector3D end = InLayer(circle, points.back());
    EXPECT_NEAR(start.x, 110.0f, 1e-4);
    EXPECT_NEAR(start.y, 50.0f, 1e-4);
    EXPECT_NEAR(end.x, 110.0f, 1e-4) << "closed at 360 degrees";
    EXPECT_NEAR(end.y, 50.0f, 1e-4);
    // Pair 18 is at 18 * 5 = 90 degrees, straight above the centre: (100, 50 + 10).
    const Math::Vector3D quarter = InLayer(circle, points[2 * 18 + 1]);
    EXPECT_NEAR(quarter.x, 100.0f, 1e-4);
    EXPECT_NEAR(quarter.y, 60.0f, 1e-4);

    circle.SetRadius(4.0f);
    EXPECT_EQ(circle.GetRadius(), 4.0f);
    // No update runs in between, so the setter itself must rebuild the points: 100 + 4 = 104.
    EXPECT_NEAR(InLayer(circle, circle.GetNode()->points[1]).x, 104.0f, 1e-4);
    EXPECT_EQ(circle.GetPositionX(), 100.0f);

    Core::Pointer<Zemira::Circle> copy = static_cast<Zemira::Circle*>(circle.Clone());
    EXPECT_EQ(copy->GetRadius(), 4.0f);
    // A clone needs a node of its own under its own scene node; with a shared one, resizing either
    // circle would reshape both.
    EXPECT_NE(copy->GetNode(), circle.GetNode());
    EXPECT_EQ(copy->GetNode()->parent, copy->GetSceneNode().Get());
    EXPECT_EQ(copy->GetNode()->points.size(), points.size());
}

TEST(ShapeObjectTest, ALineHoldsOneSegmentInItsOwnCoordinates)
{
    Zemira::Line line({1, 2}, {3, 4});
    ASSERT_EQ(line.GetNode()->points.size(), 2u);
    EXPECT_EQ(line.GetNode()->points[1].y, 4.0f);
    // The end points are given in two dimensions, and the node stores them with a depth of 0.
    EXPECT_EQ(line.GetNode()->points[0].z, 0.0f);
    line.SetStartPoint({-5, 6});
    line.SetEndPoint({7, -8});
    EXPECT_EQ(line.GetStartPoint().x, -5.0f);
    EXPECT_EQ(line.GetStartPoint().y, 6.0f);
    EXPECT_EQ(line.GetEndPoint().x, 7.0f);
    EXPECT_EQ(line.GetEndPoint().y, -8.0f);
    // The setters overwrite the two existing points; appending instead would leave the old segment
    // in the list.
    EXPECT_EQ(line.GetNode()->points.size(), 2u);
    // At position (0, 0) its points are layer points.
    EXPECT_EQ(InLayer(line, line.GetNode()->points[0]).x, -5.0f);

    Core::Pointer<Zemira::Line> copy = static_cast<Zemira::Line*>(line.Clone());
    EXPECT_NE(copy->GetNode(), line.GetNode());
    EXPECT_EQ(copy->GetEndPoint().y, -8.0f);
    EXPECT_EQ(copy->GetNode()->parent, copy->GetSceneNode().Get());
}

// The node's own colour never shows after the first update: the object's
// modulation colour and opacity are copied in at the end of each one.
TEST(ShapeObjectTest, TheObjectsColourAndOpacityReachTheNodeAtItsNextUpdate)
{
    // The setup callback fills these pointers while the level is being built, so they are usable
    // once the constructor has returned.
    Zemira::Circle* circle = nullptr;
    Zemira::Line* line = nullptr;
    DrawnLevel scene(
        [&](DrawnLevel& s)
        {
            circle = new Zemira::Circle(5.0f);
            line = new Zemira::Line({0, 0}, {1, 1});
            s.layer->AddGameObject(circle);
            s.layer->AddGameObject(line);
        });
    for (Zemira::GameObject* object :
         {static_cast<Zemira::GameObject*>(circle), static_cast<Zemira::GameObject*>(line)})
    {
        // The first three channels differ, so swapped ones would show, and all the values are
        // exact in binary, which allows comparison without a tolerance.
        object->SetModulationColor(0.25f, 0.5f, 0.75f, 0.5f);
        object->SetOpacity(0.125f);
    }
    EXPECT_EQ(circle->GetNode()->color.x, 1.0f) << "not before the update";
    scene.Update(1.0f / 60.0f);
    for (const auto& [color, opacity] : {std::pair{circle->GetNode()->color, circle->GetNode()->opacity},
                                         std::pair{line->GetNode()->color, line->GetNode()->opacity}})
    {
        EXPECT_EQ(color.x, 0.25f);
        EXPECT_EQ(color.y, 0.5f);
        EXPECT_EQ(color.z, 0.75f);
        EXPECT_EQ(color.w, 0.5f);
        EXPECT_EQ(opacity, 0.125f);
    }
}

// The registry makes shapes without a node, for a load to fill.
TEST(ShapeObjectTest, RegistryMadeShapesHaveNoNodeAndIgnoreWhatNeedsOne)
{
    Core::Pointer<Core::Object> made = Core::ClassRegistry::Create("Zemira::Circle");
    // The registry returns the base type, so the cast also checks that the name made a circle; it
    // gives null for another class, and the assertion then stops the test before the pointer is
    // used.
    auto* circle = dynamic_cast<Zemira::Circle*>(made.Get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetNode(), nullptr);
    // Without a node there are no points to rebuild, yet the radius must still be stored, as the
    // getter shows below.
    circle->SetRadius(3.0f);
    circle->ApplyAppearance(0.0f);
    EXPECT_EQ(circle->GetRadius(), 3.0f);
    // Cloning has to cope with the missing node too; the test only needs the call to get through.
    Core::Pointer<Core::Object> circleCopy = circle->Clone();

    // Reassigning the owning pointer lets go of the circle, so the raw circle pointer must not be
    // used from here on.
    made = Core::ClassRegistry::Create("Zemira::Line");
    auto* line = dynamic_cast<Zemira::Line*>(made.Get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetNode(), nullptr);
    line->SetStartPoint({1, 1});
    line->ApplyAppearance(0.0f);
    // The end point was not set and reads as zero, and setting the start point must not create a
    // node: the scene node still has no children.
    EXPECT_EQ(line->GetEndPoint().x, 0.0f);
    EXPECT_TRUE(line->GetSceneNode()->GetChildren().empty());
}

// The layer shows its static circles and segments as shape objects of its
// own, in its collision-data colour.
TEST(ShapeObjectTest, TheLayerShowsItsStaticShapesOnceEachAndRemovesThemAllWhenTurnedOff)
{
    DrawnLevel scene;
    Zemira::Layer& layer = *scene.layer;
    layer.AddStaticCircle({10, 20}, 5.0f, 0, 1);
    layer.AddStaticLineSegment({-30, 0}, {30, 0}, 0, 2);
    layer.AddStaticLineSegment({0, -30}, {0, 30}, 0, 3);
    const Math::Vector4D green(0, 1, 0, 1);
    layer.SetCollisionDataColor(green);
    // The static shapes were added before this call, so switching the display on has to pick up
    // those already in the layer.
    layer.SetVisibleCollisionData(true);
    EXPECT_TRUE(layer.GetVisibleCollisionData());
    ASSERT_EQ(layer.GetStaticCircleDisplay().size(), 1u);
    ASSERT_EQ(layer.GetStaticLineDisplay().size(), 2u);
    auto* circle = dynamic_cast<Zemira::Circle*>(layer.GetStaticCircleDisplay()[0].Get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRadius(), 5.0f);
    EXPECT_EQ(circle->GetPositionX(), 10.0f);
    EXPECT_EQ(circle->GetPositionY(), 20.0f);
    auto* vertical = dynamic_cast<Zemira::Line*>(layer.GetStaticLineDisplay()[1].Get());
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vertical->GetStartPoint().y, -30.0f);
    EXPECT_EQ(vertical->GetEndPoint().y, 30.0f);
    // A circle is placed by its position, but a line stays at the origin and carries layer
    // coordinates in its end points.
    EXPECT_EQ(vertical->GetPositionX(), 0.0f);
    for (const auto& shown : {layer.GetStaticCircleDisplay()[0], layer.GetStaticLineDisplay()[0]})
    {
        EXPECT_EQ(shown->GetLayer(), &layer);
        EXPECT_EQ(shown->GetModulationColor().y, 1.0f);
        EXPECT_EQ(shown->GetModulationColor().x, 0.0f);
    }

    // Turned on again, only the shapes added since are shown.
    layer.AddStaticCircle({-10, -20}, 2.0f, 0, 4);
    // Repeating the call must not duplicate what is already shown: circles go from one to two,
    // while lines stay at two.
    layer.SetVisibleCollisionData(true);
    ASSERT_EQ(layer.GetStaticCircleDisplay().size(), 2u);
    EXPECT_EQ(layer.GetStaticLineDisplay().size(), 2u);
    EXPECT_EQ(layer.GetStaticCircleDisplay()[1]->GetPositionY(), -20.0f);

    // A new colour reaches every display object.
    layer.SetCollisionDataColor(Math::Vector4D(1, 0, 1, 1));
    // Index 1 is the circle added later, so both old and new objects are covered; red goes from 0
    // to 1 and green from 1 to 0.
    EXPECT_EQ(layer.GetStaticLineDisplay()[1]->GetModulationColor().x, 1.0f);
    EXPECT_EQ(layer.GetStaticCircleDisplay()[1]->GetModulationColor().y, 0.0f);
    scene.Update(1.0f / 60.0f);

    // These copied pointers keep the objects alive after the layer clears its lists, so their IDs
    // can still be read in the last loop.
    std::vector<Core::Pointer<Zemira::GameObject>> shown = layer.GetStaticLineDisplay();
    shown.insert(shown.end(), layer.GetStaticCircleDisplay().begin(), layer.GetStaticCircleDisplay().end());
    for (const auto& object : shown)
        EXPECT_EQ(layer.GetGameObject(object->GetID()), object.Get());
    // The display lists are empty as soon as this returns; the lookup by ID is checked only after
    // a further update.
    layer.SetVisibleCollisionData(false);
    EXPECT_TRUE(layer.GetStaticLineDisplay().empty());
    EXPECT_TRUE(layer.GetStaticCircleDisplay().empty());
    scene.Update(1.0f / 60.0f);
    for (const auto& object : shown)
        EXPECT_EQ(layer.GetGameObject(object->GetID()), nullptr);
}
} // namespace
