// The sprite's debug display of its collision shapes and bounding rectangle.
#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/loop/Zemira_Layer.h"

namespace Zemira
{
namespace
{
// Display objects sit just in front of the sprite they show.
constexpr float kDisplayDepthOffset = 0.1f;

// The current frame's shapes (the first `frameCount` world shapes), each
// shown by the display object at its position: existing ones follow their
// shape, missing ones are made and appended (not outside a layer, where
// they would have no owner). A frame without shapes leaves the display and
// its count as they were.
template <class Display, class Shape, class Follow, class Make>
void FollowShapes(const std::vector<Shape>& world, int32_t frameCount,
                  std::vector<Core::Pointer<Display>>& displays, uint32_t& shown, Follow follow, Make make,
                  bool canMake)
{
    const size_t count = std::min(world.size(), static_cast<size_t>(std::max(frameCount, 0)));
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        if (i < displays.size())
            follow(*displays[i], world[i]);
        else if (canMake)
            displays.push_back(make(world[i]));
    }
    shown = static_cast<uint32_t>(count);
}
} // namespace

void Sprite::SetVisibleCollisionData(bool flag)
{
    visibleCollisionData = flag;
    if (flag)
        return;
    // Every display object goes, also those past the counts (left over from
    // a frame with more shapes): once the lists forget them nothing could
    // ever remove them from the layer.
    for (const Core::Pointer<Circle>& circle : collisionCircles)
        circle->Destroy();
    for (const Core::Pointer<Line>& line : collisionLines)
        line->Destroy();
    collisionCircles.clear();
    collisionLines.clear();
    shownCircleCount = 0;
    shownLineCount = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool flag)
{
    visibleBoundingRectangle = flag;
    if (flag)
        return;
    for (Core::Pointer<Line>& edge : boundingRectangleLines)
    {
        if (edge)
            edge->Destroy();
        edge = nullptr;
    }
}

void Sprite::UpdateCollisionDisplay()
{
    if (collisionActorIndex == -1)
        return;
    const Collision2D::DynamicObject* body = GetCollisionObject();
    if (!body)
        return;
    if (visibleCollisionData)
        UpdateShapeDisplay(*body);
    if (visibleBoundingRectangle)
        UpdateRectangleDisplay(*body);
}

void Sprite::ShowDisplayObject(GameObject& object, const Math::Vector4D& color, bool isNew)
{
    object.SetVisible(true);
    object.SetModulationColor(color);
    if (!isNew)
        return;
    object.SetZOrder(GetZOrder() + kDisplayDepthOffset);
    GetLayer()->AddGameObject(&object);
}

void Sprite::UpdateShapeDisplay(const Collision2D::DynamicObject& body)
{
    FollowShapes(
        body.GetCurrentLineSegments(), body.GetFrameLineSegmentCount(), collisionLines, shownLineCount,
        [this](Line& line, const Math::LineSegment2D& segment)
        {
            line.SetStartPoint(segment.a);
            line.SetEndPoint(segment.b);
            ShowDisplayObject(line, collisionDataColor, false);
        },
        [this](const Math::LineSegment2D& segment)
        {
            Core::Pointer<Line> line = new (__FILE__, __LINE__) Line(segment.a, segment.b);
            ShowDisplayObject(*line, collisionDataColor, true);
            return line;
        },
        GetLayer() != nullptr);
    FollowShapes(
        body.GetCurrentCircles(), body.GetFrameCircleCount(), collisionCircles, shownCircleCount,
        [this](Circle& circle, const Math::Circle2D& shape)
        {
            circle.SetRadius(shape.radius);
            circle.SetPosition(shape.center);
            ShowDisplayObject(circle, collisionDataColor, false);
        },
        [this](const Math::Circle2D& shape)
        {
            Core::Pointer<Circle> circle = new (__FILE__, __LINE__) Circle(shape.radius);
            circle->SetPosition(shape.center);
            ShowDisplayObject(*circle, collisionDataColor, true);
            return circle;
        },
        GetLayer() != nullptr);
}

void Sprite::UpdateRectangleDisplay(const Collision2D::DynamicObject& body)
{
    const Collision2D::ZemRect r = body.GetCurrentBoundingRectangle();
    // Top, right, bottom, left, each drawn clockwise from its first corner.
    const Math::Point2D corners[4][2] = {{{r.left, r.top}, {r.right, r.top}},
                                         {{r.right, r.top}, {r.right, r.bottom}},
                                         {{r.right, r.bottom}, {r.left, r.bottom}},
                                         {{r.left, r.bottom}, {r.left, r.top}}};
    for (size_t edge = 0; edge < boundingRectangleLines.size(); ++edge)
    {
        Core::Pointer<Line>& line = boundingRectangleLines[edge];
        if (line)
        {
            line->SetStartPoint(corners[edge][0]);
            line->SetEndPoint(corners[edge][1]);
            ShowDisplayObject(*line, boundingRectangleColor, false);
            continue;
        }
        if (!GetLayer())
            return;
        line = new (__FILE__, __LINE__) Line(corners[edge][0], corners[edge][1]);
        ShowDisplayObject(*line, boundingRectangleColor, true);
    }
}
} // namespace Zemira
