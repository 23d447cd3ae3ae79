// The layer's display of its static collision circles and segments.
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_EngineAccess.h"

namespace Zemira
{
namespace
{
// The shapes of the slots from the first one not shown yet to the end; slot
// 0 is never used, so slot n + 1 follows n shown shapes.
template <class Shape, class Show>
void ShowNewShapes(const Collision2D::CollisionSlots<Shape>& slots, size_t shown, Show show)
{
    // The count is an exclusive bound on slot numbers: with 3 shapes shown and a count of 6, slots
    // 4 and 5 are visited.
    for (int32_t slot = static_cast<int32_t>(shown) + 1; slot < slots.count; ++slot)
    {
        if (const Shape* shape = slots.Get(slot))
            show(*shape);
    }
}
} // namespace

// The display lists double as the record of progress: their sizes tell ShowNewShapes where to
// resume, so a repeated call with on adds displays for the later slots and leaves the existing
// ones alone.
void Layer::SetVisibleCollisionData(bool on)
{
    collisionDataVisible = on ? 1 : 0;
    if (!on)
    {
        for (const Core::Pointer<GameObject>& circle : staticCircleDisplay)
            circle->Destroy();
        for (const Core::Pointer<GameObject>& line : staticLineDisplay)
            line->Destroy();
        // Emptying the lists also resets the resume point, so the next call with on starts again
        // at slot 1 and builds new display objects.
        staticCircleDisplay.clear();
        staticLineDisplay.clear();
        return;
    }
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    // Without an engine or a collision layer nothing is built, but the flag set above stays as
    // asked.
    const Collision2D::CollisionLayer* own = collision ? collision->GetLayer(collisionId) : nullptr;
    if (!own)
        return;
    ShowNewShapes(own->GetStaticCircleSlots(), staticCircleDisplay.size(),
                  [this](const Collision2D::StaticCollisionCircle& shape)
                  {
                      Core::Pointer<Circle> display =
                          new (__FILE__, __LINE__) Circle(shape.GetCircle().radius);
                      display->SetPosition(shape.GetCircle().center);
                      display->SetVisible(true);
                      display->SetModulationColor(collisionDataColor);
                      // Growing the list here does not move the walk, because its size was passed
                      // by value before the first shape was shown.
                      staticCircleDisplay.push_back(display);
                      // This only queues the display object; it joins the scene group when the
                      // layer's next Update applies the pending adds.
                      AddGameObject(display.Get());
                  });
    ShowNewShapes(own->GetStaticLineSegmentSlots(), staticLineDisplay.size(),
                  [this](const Collision2D::StaticCollisionLineSegment& shape)
                  {
                      const Math::LineSegment2D& segment = shape.GetLineSegment();
                      Core::Pointer<Line> display = new (__FILE__, __LINE__) Line(segment.a, segment.b);
                      display->SetVisible(true);
                      display->SetModulationColor(collisionDataColor);
                      staticLineDisplay.push_back(display);
                      AddGameObject(display.Get());
                  });
}

void Layer::SetCollisionDataColor(const Math::Vector4D& value)
{
    // Stored as well as applied, because display objects made later take their colour from this
    // field.
    collisionDataColor = value;
    for (const Core::Pointer<GameObject>& circle : staticCircleDisplay)
        circle->SetModulationColor(value);
    for (const Core::Pointer<GameObject>& line : staticLineDisplay)
        line->SetModulationColor(value);
}

void Layer::SetLayerPartitionColor(const Math::Vector4D& value)
{
    // Stored even when there is no object to recolour, since Save writes this field and Load
    // restores it.
    partitionColor = value;
    for (const Core::Pointer<GameObject>& object : partitionDisplay)
        object->SetModulationColor(value);
}
} // namespace Zemira
