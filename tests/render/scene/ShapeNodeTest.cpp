/*
 * Checks circle outlines and line lists, both as point lists and as items handed to the render
 * queue. The outline tests build circles on the stack and read the points directly. The drawing
 * tests call Draw on a node, or run a scene's update and then its render pass, and look at what
 * arrives in the transparent and overlay lists. The last test compares what a clone of each shape
 * keeps of its colour and opacity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/scene/Engine_Circle.h"
#include "render/scene/Engine_Lines.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
class ShapeNodeTest : public SceneFixture
{
};
} // namespace

TEST(CircleOutline, StepFiveClosesTheCircleWithAZeroLengthFirstPair)
{
    // The angles 0, 5, ... 360 make 73 pairs, hence 146 points. Pair k runs from the previous
    // angle to its own, and pair 0 has no previous angle, so both its ends lie at angle 0.
    Engine::Circle circle(10.0f, 5);
    ASSERT_EQ(circle.points.size(), 146u);
    EXPECT_TRUE(Near(circle.points[0], {10, 0, 0}));
    EXPECT_TRUE(Near(circle.points[1], {10, 0, 0}));
    // Every pair starts where the previous one ended.
    for (size_t i = 2; i < circle.points.size(); i += 2)
        EXPECT_TRUE(Near(circle.points[i], circle.points[i - 1])) << i;
    EXPECT_TRUE(Near(circle.points[3],
                     {10 * std::cos(5 * 3.14159265f / 180), 10 * std::sin(5 * 3.14159265f / 180), 0}));
    EXPECT_TRUE(Near(circle.points[145], {10, 0, 0}, 1e-3f));
    for (const auto& point : circle.points)
        EXPECT_NEAR(std::hypot(point.x, point.y), 10.0f, 1e-3f);
}

TEST(CircleOutline, StepCountsAndGaps)
{
    struct Case
    {
        int32_t step;
        size_t points;
        float lastAngle;
    };
    // A pair is made for each multiple of the step up to 360. Step 7 gives 360 / 7 + 1 = 52 pairs
    // and ends at 51 * 7 = 357, so that outline stays open by 3 degrees. Step 400 passes 360 at
    // once and leaves just the pair at angle 0.
    const Case cases[] = {{7, 2 * (360 / 7 + 1), 357.0f}, {90, 10, 360.0f}, {360, 4, 360.0f}, {400, 2, 0.0f}};
    for (const Case& c : cases)
    {
        Engine::Circle circle(2.0f, c.step);
        ASSERT_EQ(circle.points.size(), c.points) << c.step;
        const float radians = c.lastAngle * 3.14159265f / 180.0f;
        EXPECT_TRUE(Near(circle.points.back(), {2 * std::cos(radians), 2 * std::sin(radians), 0}, 1e-3f))
            << c.step;
    }
}

TEST(CircleOutline, NonPositiveStepGivesNoPointsInsteadOfLooping)
{
    for (int32_t step : {0, -5})
    {
        Engine::Circle circle(3.0f, step);
        EXPECT_TRUE(circle.points.empty()) << step;
    }
    // Starts with a filled list, so the empty result shows that a rebuild drops the old points
    // even when the step yields no new ones.
    Engine::Circle circle(3.0f, 5);
    circle.BuildVertices(3.0f, 0);
    EXPECT_TRUE(circle.points.empty());
}

TEST_F(ShapeNodeTest, ShapesSubmitTheirPointListAsOneLineItem)
{
    Core::Pointer<Engine::Circle> circle = new (__FILE__, __LINE__) Engine::Circle(4.0f, 90);
    // The alpha of 0.1 differs from the opacity of 0.6, so the item's w component tells which of
    // the two was used.
    circle->color = Math::Vector4D(0.25f, 0.5f, 0.75f, 0.1f);
    circle->opacity = 0.6f;
    circle->worldMatrix = Math::Matrix4::Translation(1, 2, 3);
    circle->Draw();

    Core::Pointer<Engine::Lines> lines = new (__FILE__, __LINE__) Engine::Lines();
    lines->Draw();
    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u) << "a list without points draws nothing";
    lines->AddLine({0, 0, 0}, {5, 5, 0});
    lines->Draw();

    const auto& items = Queue().GetTransparentItems();
    ASSERT_EQ(items.size(), 2u);
    const Engine::RenderItem& item = items[0];
    EXPECT_EQ(item.primitiveType, 1);
    // No copy is made: the item holds the address of the first point. The node's list therefore
    // has to stay alive and unmoved until the queue has been drawn.
    EXPECT_EQ(item.vertices, &circle->points[0].x) << "the item refers to the node's list";
    EXPECT_EQ(item.vertexCount, 10);
    EXPECT_FALSE(item.mesh);
    EXPECT_FLOAT_EQ(item.color.x, 0.25f);
    EXPECT_FLOAT_EQ(item.color.z, 0.75f);
    EXPECT_FLOAT_EQ(item.color.w, 0.6f) << "opacity, not the colour's alpha";
    EXPECT_TRUE(SameMatrix(item.worldMatrix, Math::Matrix4::Translation(1, 2, 3)));
    EXPECT_EQ(items[1].vertexCount, 2);
    EXPECT_EQ(items[1].vertices, &lines->points[0].x);
}

TEST_F(ShapeNodeTest, ShapesAreNeverCulledAndHeadUpShapesGoToTheOverlay)
{
    // Far outside any view: still drawn.
    Core::Pointer<Engine::TransformationGroup> group = new (__FILE__, __LINE__) Engine::TransformationGroup();
    group->SetTransformation(Math::Matrix4::Translation(1e6f, 1e6f, 0));
    Core::Pointer<Engine::Lines> lines = new (__FILE__, __LINE__) Engine::Lines();
    lines->AddLine({0, 0, 0}, {1, 0, 0});
    group->AddChild(lines.Get());
    scene->AddChild(group.Get());
    scene->Update(0.0f);
    EXPECT_TRUE(SameMatrix(lines->worldMatrix, Math::Matrix4::Translation(1e6f, 1e6f, 0)))
        << "the update takes the parent's world matrix";
    scene->RenderTree();
    EXPECT_EQ(Queue().GetTransparentItems().size(), 1u);

    lines->screenSpace = true;
    scene->RenderTree();
    ASSERT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_TRUE(Queue().GetOverlayItems()[0].overlay);

    lines->visible = false;
    // Drops the items of the earlier passes, so anything found below would come from the pass with
    // the node invisible.
    Queue().Clear();
    scene->RenderTree();
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
    EXPECT_TRUE(Queue().GetTransparentItems().empty());
}

TEST(ShapeNodeCopies, LinesCopyStartsWhiteWhileCircleCopyKeepsItsColour)
{
    Engine::Lines lines;
    lines.AddLine({1, 2, 3}, {4, 5, 6});
    lines.SetEndPoint(0, {7, 8, 9});
    EXPECT_TRUE(Near(lines.GetStartPoint(0), {1, 2, 3}));
    EXPECT_TRUE(Near(lines.GetEndPoint(0), {7, 8, 9}));
    lines.color = Math::Vector4D(1, 0, 0, 1);
    lines.opacity = 0.5f;
    // The source has a green of 0 and an opacity of 0.5. Reading 1 for both shows that the clone
    // takes the points but not the look.
    Core::Pointer<Engine::Lines> lineCopy = static_cast<Engine::Lines*>(lines.Clone());
    EXPECT_EQ(lineCopy->points.size(), 2u);
    EXPECT_FLOAT_EQ(lineCopy->color.y, 1.0f);
    EXPECT_FLOAT_EQ(lineCopy->opacity, 1.0f);

    Engine::Circle circle(1.0f, 90);
    circle.color = Math::Vector4D(1, 0, 0, 1);
    circle.opacity = 0.5f;
    Core::Pointer<Engine::Circle> circleCopy = static_cast<Engine::Circle*>(circle.Clone());
    EXPECT_EQ(circleCopy->points.size(), circle.points.size());
    EXPECT_FLOAT_EQ(circleCopy->color.y, 0.0f);
    EXPECT_FLOAT_EQ(circleCopy->opacity, 0.5f);
}
