// The sprite's debug display of its collision shapes and bounding rectangle.
#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "framework/Zemira_Circle.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Line.h"
#include "framework/Zemira_Sprite.h"

namespace Zemira
{
namespace
{
// Display objects sit just in front of the sprite they show.
constexpr float kDisplayDepthOffset = 0.1f;
} // namespace

// Switching on only sets the flag; the objects are made by a later UpdateCollisionDisplay.
// Switching off removes them at once.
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
    // The counts describe the lists just emptied, so they go back to zero with them.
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
        // An edge is null if it was never shown, or if the sprite had no layer when it was due to
        // be made.
        if (edge)
            edge->Destroy();
        // The slot stays in the array; null tells UpdateRectangleDisplay to make a new line next
        // time.
        edge = nullptr;
    }
}

// Needs a collision actor (index -1 means none) and its body. The two displays are independent and
// can both be on.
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

// Callers pass isNew only after checking that the sprite has a layer, since GetLayer() is used
// here without a test. Visibility and colour are set on each call, depth and layer only for a new
// object.
void Sprite::ShowDisplayObject(GameObject& object, const Math::Vector4D& color, bool isNew)
{
    object.SetVisible(true);
    object.SetModulationColor(color);
    if (!isNew)
        return;
    object.SetZOrder(GetZOrder() + kDisplayDepthOffset);
    GetLayer()->AddGameObject(&object);
}

// Display objects are reused by position in the lists, and new ones are made only when a frame has
// more shapes than before. With five lines and three segments, the first three lines are moved,
// the other two are left alone and shownLineCount becomes 3.
void Sprite::UpdateShapeDisplay(const Collision2D::DynamicObject& body)
{
    // Only the first entries of the world lists belong to the current frame.
    const std::vector<Math::LineSegment2D>& segments = body.GetCurrentLineSegments();
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number. Eight segments with a frame count of 3 give 3; with -1 they give 0.
    const size_t segmentCount =
        std::min(segments.size(), static_cast<size_t>(std::max(body.GetFrameLineSegmentCount(), 0)));
    // A frame without segments leaves the display as it was.
    if (segmentCount > 0)
    {
        for (size_t i = 0; i < segmentCount; ++i)
        {
            const Math::LineSegment2D& segment = segments[i];
            if (i < collisionLines.size())
            {
                Line& line = *collisionLines[i];
                line.SetStartPoint(segment.a);
                line.SetEndPoint(segment.b);
                ShowDisplayObject(line, collisionDataColor, false);
                continue;
            }
            // Existing lines can be moved without a layer, but a new one would have nowhere to go.
            if (!GetLayer())
                break;
            Core::Pointer<Line> line = new (__FILE__, __LINE__) Line(segment.a, segment.b);
            // Here i equals the size of the list, so the new line lands at index i and the same
            // segment position finds it next time.
            collisionLines.push_back(line);
            ShowDisplayObject(*line, collisionDataColor, true);
        }
        shownLineCount = static_cast<uint32_t>(segmentCount);
    }

    // Circles follow the same steps as segments but on their own, so a frame with only circles
    // still updates them and leaves the lines as they were.
    const std::vector<Math::Circle2D>& circles = body.GetCurrentCircles();
    const size_t circleCount =
        std::min(circles.size(), static_cast<size_t>(std::max(body.GetFrameCircleCount(), 0)));
    if (circleCount > 0)
    {
        for (size_t i = 0; i < circleCount; ++i)
        {
            const Math::Circle2D& shape = circles[i];
            if (i < collisionCircles.size())
            {
                Circle& circle = *collisionCircles[i];
                circle.SetRadius(shape.radius);
                circle.SetPosition(shape.center);
                ShowDisplayObject(circle, collisionDataColor, false);
                continue;
            }
            if (!GetLayer())
                break;
            Core::Pointer<Circle> circle = new (__FILE__, __LINE__) Circle(shape.radius);
            circle->SetPosition(shape.center);
            collisionCircles.push_back(circle);
            ShowDisplayObject(*circle, collisionDataColor, true);
        }
        shownCircleCount = static_cast<uint32_t>(circleCount);
    }
}

// Moves the four edge lines to the body's current rectangle, making those that are missing. With
// left 1, top 2, right 5 and bottom 4, edge 1 runs from (5, 2) to (5, 4).
void Sprite::UpdateRectangleDisplay(const Collision2D::DynamicObject& body)
{
    const Collision2D::ZemRect r = body.GetCurrentBoundingRectangle();
    // Top, right, bottom, left, each drawn clockwise from its first corner.
    const Math::Point2D corners[4][2] = {{{r.left, r.top}, {r.right, r.top}},
                                         {{r.right, r.top}, {r.right, r.bottom}},
                                         {{r.right, r.bottom}, {r.left, r.bottom}},
                                         {{r.left, r.bottom}, {r.left, r.top}}};
    // The index is shared with the corner table, so the array may hold no more than its four
    // edges.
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
        // The edges not yet made stay null, so a later call tries them again.
        if (!GetLayer())
            return;
        // The variable is a reference to the slot, so this assignment is what keeps the line for
        // later calls.
        line = new (__FILE__, __LINE__) Line(corners[edge][0], corners[edge][1]);
        ShowDisplayObject(*line, boundingRectangleColor, true);
    }
}
} // namespace Zemira
