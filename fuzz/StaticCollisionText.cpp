// libFuzzer target over the static collision text reader: the scanner over
// arbitrary bytes, then every shape it read handed to a collision layer with
// a grid, as a level builder does.
#include <cstdint>
#include <string_view>

#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "framework/objects/Zemira_StaticCollisionText.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Zemira::StaticCollisionText shapes = Zemira::ParseStaticCollisionText(text);
    // A segment needs at least eleven characters of the text, a circle nine.
    Check(shapes.segments.size() * 11 + shapes.circles.size() * 9 <= size);

    Collision2D::CollisionEngine engine;
    const uint8_t layer = static_cast<uint8_t>(engine.AddLayer());
    engine.SetLayerGrid(layer, Math::Point2D(-512, -384), 1024, 768, 100);
    for (const Zemira::StaticSegmentRecord& segment : shapes.segments)
    {
        const Collision2D::CollisionHandle handle = Zemira::AddStaticLineSegmentTo(
            engine, layer, segment.start, segment.end, segment.z, segment.userId);
        if (handle == 0)
            continue;
        auto* stored =
            static_cast<Collision2D::StaticCollisionLineSegment*>(engine.GetCollisionObject(handle));
        Check(stored && stored->GetUserId() == segment.userId && stored->GetZ_Collision() == segment.z);
    }
    for (const Zemira::StaticCircleRecord& circle : shapes.circles)
    {
        const Collision2D::CollisionHandle handle =
            Zemira::AddStaticCircleTo(engine, layer, circle.center, circle.radius, circle.z, circle.userId);
        if (handle == 0)
            continue;
        auto* stored = static_cast<Collision2D::StaticCollisionCircle*>(engine.GetCollisionObject(handle));
        Check(stored && stored->GetUserId() == circle.userId && stored->GetZ_Collision() == circle.z);
    }
    engine.ClearStaticShapes(layer);
    return 0;
}
