// Collision records: rectangles, the result records and their container,
// the grid, actors with their frames and shapes, static shapes and the
// dynamic object.
#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_Results.h"
#include "collision/Collision_StaticShapes.h"
#include "tests/formats/LayoutFixture.h"

using namespace Collision2D;

namespace Layout
{
namespace
{
// A case for a record type with Write and a Read that answers bool.
template <class Record>
Case RecordCase(const std::string& name, std::function<void(Record&)> fill, std::function<Fixture()> fixture)
{
    return ValueCase<Record>(
        name, std::move(fill), std::move(fixture), [](const Record& r, Core::File& file) { r.Write(file); },
        [](Record& r, Core::File& file) { return r.Read(file); });
}

// The common part: id, contact position, contact orientation, penetration.
Fixture Common(uint32_t id, float x, float y, float orientation, float penetration)
{
    return Fixture().U32(id).Floats({x, y, orientation, penetration});
}

void FillCommon(COLLISION_C& record, uint32_t id, float x, float y, float orientation, float penetration)
{
    record.id = id;
    record.contactPosition = Math::Point2D(x, y);
    record.contactOrientation = orientation;
    record.penetrationDistance = penetration;
}

// A shape contact whose values all follow from one seed.
void FillShapeContact(ShapeContact_C& contact, float seed)
{
    FillCommon(contact, 9537u + uint32_t(seed), seed, -seed, 45 + seed, 0.25f * seed);
    for (int i = 0; i < 4; ++i)
    {
        contact.contactPoint[i] = Math::Point2D(seed + i, seed - i);
        contact.normal[i] = Math::Vector2D(0.5f * i, -1.0f - i);
        contact.myCircleUserId[i] = 10 + i;
        contact.myLineSegmentUserId[i] = -20 - i;
    }
    contact.numberOfIntersectedPoints = 3;
    contact.userId = 4000000000u + uint32_t(seed);
}

// The common part; for each of the four points: contact point, normal, own
// circle user id, own segment user id; then the point count and the other
// shape's user id.
Fixture ShapeContact(float seed)
{
    Fixture f = Common(9537u + uint32_t(seed), seed, -seed, 45 + seed, 0.25f * seed);
    for (int i = 0; i < 4; ++i)
        f.Floats({seed + i, seed - i, 0.5f * i, -1.0f - i}).I32(10 + i).I32(-20 - i);
    return f.I32(3).U32(4000000000u + uint32_t(seed));
}

void FillRectangle(BRECT_C& record)
{
    record.id = 9540;
    record.rectangleIntersection = ZemRect(4, -3, 2, -1);
    record.contactPosition = Math::Point2D(7, 8);
    record.contactOrientation = 30;
}

// id; the intersection's top, left, right, bottom; contact position;
// contact orientation (no penetration).
Fixture Rectangle()
{
    return Fixture().U32(9540).Floats({4, -3, 2, -1}).Floats({7, 8}).F32(30);
}

// A geometry entry holding one segment contact and no circle contact.
void FillGeometry(DGEO_C& entry)
{
    FillCommon(entry, 9541, 1, 2, 3, 0.5f);
    FillShapeContact(entry.lineSegments[0], 2);
    entry.NextLineSegment();
    entry.deltaBuffer = 7;
}

// Common part; segment buffer, segment count and the segment contacts;
// circle buffer, circle count and the circle contacts; the growth step.
Fixture Geometry()
{
    return Common(9541, 1, 2, 3, 0.5f).I32(5).I32(1).Then(ShapeContact(2)).I32(5).I32(0).I32(7);
}

void FillTileMap(TMAP_C& entry)
{
    FillCommon(entry, 8540, -1, -2, 90, 1.5f);
    TMAP_DATA hit;
    hit.id = 200;
    hit.cellX = 3;
    hit.cellY = 4;
    hit.collisionSide = 2;
    hit.hotSpotIndex = 1;
    hit.position = Math::Point2D(6.5f, 7.5f);
    hit.normal = Math::Vector2D(0, -1);
    hit.zAngle = 180;
    entry.AddNewEntry(hit);
    // A larger static reserve and two static entries, so that no two
    // neighbouring counts or reserves are equal.
    entry.buffer_StaticIds = 25;
    entry.staticEntries.resize(25);
    TMAP_DATA_BASE tile;
    tile.id = 17;
    tile.cellX = -1;
    tile.cellY = 9;
    tile.collisionSide = 3;
    tile.hotSpotIndex = 0;
    entry.AddStaticEntry(tile);
    tile.id = 18;
    tile.cellX = 5;
    tile.collisionSide = 1;
    entry.AddStaticEntry(tile);
}

// Common part; growth step, new and static counts, new and static buffers;
// each new entry (id byte, cell x, cell y, side, hot spot, position, normal,
// z angle); each static entry (id byte and the four integers).
Fixture TileMap()
{
    return Common(8540, -1, -2, 90, 1.5f)
        .I32(5)
        .I32(1)
        .I32(2)
        .I32(20)
        .I32(25)
        .U8(200)
        .I32(3)
        .I32(4)
        .I32(2)
        .I32(1)
        .Floats({6.5f, 7.5f, 0, -1, 180})
        .U8(17)
        .I32(-1)
        .I32(9)
        .I32(3)
        .I32(0)
        .U8(18)
        .I32(5)
        .I32(9)
        .I32(1)
        .I32(0);
}

// A fresh container: five empty lists (buffers 5, 5, 5, 5 and 20), growth
// step 5, reserved count 20.
Fixture EmptyResults()
{
    return Fixture().I32(5).I32(0).I32(5).I32(0).I32(5).I32(0).I32(5).I32(0).I32(20).I32(0).I32(5).I32(20);
}

// Four floats of a rectangle: top, left, right, bottom.
Fixture Rect(float top, float left, float right, float bottom)
{
    return Fixture().Floats({top, left, right, bottom});
}

// The frame of the actor cases: the rectangle {10, 0, 4, 2}, the segment
// (1, 2)-(3, 4) with user id 7, the circle at (1, 2) of radius 0.5 with user
// id 9 and the hot spot (5, 6), all with their flipped variants.
CollisionFrame* SampleFrame()
{
    CollisionFrame* frame = new (__FILE__, __LINE__) CollisionFrame();
    frame->SetBoundingRectangle(ZemRect(10, 0, 4, 2), true);
    frame->AddLineSegment(Math::Point2D(1, 2), Math::Point2D(3, 4), 7, true);
    frame->AddCircle(Math::Point2D(1, 2), 0.5f, 9, true);
    frame->AddHotSpot(Math::Point2D(5, 6), true);
    return frame;
}

// Each item in the variant order NoFlip, HVFlip, HFlip, VFlip. A flipped
// segment runs from the image of its second point to that of its first. The
// negated left edge 0 is -0.
Fixture SampleFrameRecord()
{
    return Fixture()
        .Then(Rect(10, 0, 4, 2))
        .Then(Rect(-2, -4, -0.0f, -10))
        .Then(Rect(10, -4, -0.0f, 2))
        .Then(Rect(-2, 0, 4, -10))
        .I32(1)
        .Floats({1, 2, 3, 4, -3, -4, -1, -2, -3, 4, -1, 2, 3, -4, 1, -2})
        .I32(7)
        .I32(1)
        .Floats({1, 2, 0.5f, -1, -2, 0.5f, -1, 2, 0.5f, 1, -2, 0.5f})
        .I32(9)
        .I32(1)
        .Floats({5, 6, -5, -6, -5, 6, 5, -6});
}

struct ActorOwner
{
    CollisionActor actor;
    ~ActorOwner()
    {
        for (CollisionAnimation* animation : actor.animations)
        {
            for (CollisionFrame* frame : animation->frames)
                delete frame;
            delete animation;
        }
    }
};
} // namespace

std::vector<Case> CollisionCases()
{
    std::vector<Case> cases;

    cases.push_back(RecordCase<ZemRect>(
        "Rectangle", [](ZemRect& r) { r = ZemRect(1, -2, 3, -4); }, [] { return Rect(1, -2, 3, -4); }));
    cases.push_back(RecordCase<BRECT_C>("RectangleResult", &FillRectangle, &Rectangle));
    cases.push_back(RecordCase<CIR_C>(
        "CircleContact", [](CIR_C& c) { FillShapeContact(c, 1); }, [] { return ShapeContact(1); }));
    cases.push_back(RecordCase<LNS_C>(
        "SegmentContact", [](LNS_C& c) { FillShapeContact(c, 3); }, [] { return ShapeContact(3); }));
    cases.push_back(RecordCase<DGEO_C>("GeometryResult", &FillGeometry, &Geometry));
    cases.push_back(RecordCase<TMAP_C>("TileMapResult", &FillTileMap, &TileMap));

    // Each list (rectangles, geometries, circles, segments, tile maps): its
    // buffer, its count and that many records; the growth step; the
    // reserved count.
    cases.push_back(RecordCase<CollisionResults>(
        "Results",
        [](CollisionResults& r)
        {
            FillRectangle(r.boundingRectangles[0]);
            r.NextBoundingRectangle();
            FillGeometry(r.dynamicGeometries[0]);
            r.NextDynamicGeometry();
            FillShapeContact(r.lineSegments[0], 4);
            r.NextLineSegment();
            FillTileMap(r.tileMaps[0]);
            r.NextTileMap();
            r.deltaBuffer = 6;
            r.reservedCount = 11;
        },
        []
        {
            return Fixture()
                .I32(5)
                .I32(1)
                .Then(Rectangle())
                .I32(5)
                .I32(1)
                .Then(Geometry())
                .I32(5)
                .I32(0)
                .I32(5)
                .I32(1)
                .Then(ShapeContact(4))
                .I32(20)
                .I32(1)
                .Then(TileMap())
                .I32(6)
                .I32(11);
        }));

    // Origin, width, height, rows, columns, cell size; then the cells column
    // by column, each with its dynamic, static circle and static segment
    // lists (capacity, count, ids) and its top, left, right and bottom edges
    // relative to the origin.
    cases.push_back(RecordCase<CollisionGrid>(
        "Grid",
        [](CollisionGrid& grid)
        {
            grid.Init(Math::Point2D(-8, -4), 16, 8, 1, 2, 8);
            grid.AddDynamicObject(1, 0, 3);
            grid.AddStaticCircle(0, 0, 5);
            grid.AddStaticLineSegment(1, 0, 7);
        },
        []
        {
            return Fixture()
                .Floats({-8, -4})
                .I32(16)
                .I32(8)
                .I32(1)
                .I32(2)
                .F32(8)
                // column 0: a static circle
                .I32(0)
                .I32(0)
                .I32(10)
                .I32(1)
                .I32(5)
                .I32(0)
                .I32(0)
                .Floats({0, 8, 8, 8, 0, 0, 0, 8, 8, 8, 8, 0, 8, 0, 0, 0})
                // column 1: a dynamic object and a static segment
                .I32(10)
                .I32(1)
                .I32(3)
                .I32(0)
                .I32(0)
                .I32(10)
                .I32(1)
                .I32(7)
                .Floats({8, 8, 16, 8, 8, 0, 8, 8, 16, 8, 16, 0, 16, 0, 8, 0});
        }));

    // Animation count; per animation its frame count and frame records.
    {
        Case c;
        c.name = "Actor";
        c.fixture = [] { return Fixture().I32(1).I32(1).Then(SampleFrameRecord()); };
        c.write = [](Core::File& file)
        {
            ActorOwner owner;
            CollisionAnimation* animation = new (__FILE__, __LINE__) CollisionAnimation();
            animation->AddCollisionFrame(SampleFrame());
            owner.actor.AddCollisionAnimation(animation);
            owner.actor.Write(file);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            ActorOwner owner;
            if (!owner.actor.Read(in))
                return false;
            owner.actor.Write(out);
            return true;
        };
        cases.push_back(c);
    }

    // Kind 2; centre, radius; the id counter; id; user id; z; tested flag.
    {
        Case c;
        c.name = "StaticCircle";
        c.fixture = [] { return Fixture().I32(2).Floats({1, 2, 3}).I32(8).I32(7).U32(9).U8(4).U8(1); };
        c.write = [](Core::File& file)
        {
            EngineState::SetStaticCircleIdCounter(7);
            StaticCollisionCircle circle; // takes id 7; the counter moves to 8
            circle.SetCircle(Math::Circle2D(Math::Point2D(1, 2), 3));
            circle.SetUserId(9);
            circle.SetZCollision(4);
            circle.SetTested(1);
            circle.Write(file);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            StaticCollisionCircle circle;
            if (!circle.Read(in))
                return false;
            circle.Write(out);
            return true;
        };
        cases.push_back(c);
    }

    // Kind 3; the segment's A and B; the id counter; id; user id; z; tested.
    {
        Case c;
        c.name = "StaticSegment";
        c.fixture = [] { return Fixture().I32(3).Floats({-1, 2, 5, 6}).I32(6).I32(5).U32(12).U8(9).U8(0); };
        c.write = [](Core::File& file)
        {
            EngineState::SetStaticLineSegmentIdCounter(5);
            StaticCollisionLineSegment segment;
            segment.SetLineSegment(Math::LineSegment2D(Math::Point2D(-1, 2), Math::Point2D(5, 6)));
            segment.SetUserId(12);
            segment.SetZCollision(9);
            segment.Write(file);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            StaticCollisionLineSegment segment;
            if (!segment.Read(in))
                return false;
            segment.Write(out);
            return true;
        };
        cases.push_back(c);
    }

    // The dynamic object: an object bound to frame 1 of an actor's
    // animation, flipped horizontally, moved by (3, 4) and turned by 2
    // degrees (5 sub-steps), with can-collide entries, a cell range and two
    // candidates.
    {
        Case c;
        c.name = "DynamicObject";
        c.fixture = []
        {
            Fixture f;
            f.I32(0).I32(0).I32(1).I32(20).I32(3).U8(4);
            f.Floats({1, 1, 4, 5, 0, 0});   // old position, position, sub-step position
            f.Floats({10, 12});             // old orientation, orientation
            f.Floats({0, 0, 0});            // reserved point and value
            f.Floats({3, 4, 2});            // displacement and turn
            f.Floats({0.6f, 0.8f, 0.4f});   // per sub-step
            f.U8(1);                        // update on idle
            f.I32(1).I32(1).I32(1);         // frame list lengths
            f.Then(Rect(10, -4, -0.0f, 2)); // the frame's rectangle, flipped horizontally
            f.U8(1).U8(0).U8(1);            // flips, moved
            f.I32(5);                       // sub-steps
            std::vector<uint8_t> canCollide(255, 0);
            canCollide[0] = canCollide[7] = canCollide[254] = 1;
            for (uint8_t entry : canCollide)
                f.U8(entry);
            f.I32(1).I32(2).I32(3).I32(4); // cell range
            f.I32(5).I32(2).I32(6).I32(9); // candidates
            f.U8(1).F32(0.5f);             // collision type, thickness
            f.Then(EmptyResults());
            return f.U8(0); // tile maps checked through the hot spots
        };
        c.write = [](Core::File& file)
        {
            ActorOwner owner;
            CollisionAnimation* animation = new (__FILE__, __LINE__) CollisionAnimation();
            animation->AddCollisionFrame(new (__FILE__, __LINE__) CollisionFrame());
            animation->AddCollisionFrame(SampleFrame());
            owner.actor.AddCollisionAnimation(animation);
            EngineState::SetMaximumInterpolationValue(20);
            DynamicObject object;
            object.SetCollisionActor(&owner.actor, 0, 1);
            object.SetCurrentCollisionFrame(0, 1, true, false);
            object.SetListIndex(3);
            object.SetZCollision(4);
            object.SetOldPosition(Math::Point2D(1, 1));
            object.SetPosition(Math::Point2D(4, 5));
            object.SetOldOrientation(10);
            object.SetOrientation(12);
            object.SetUpdateOnIdle(true);
            object.UpdateGeometry();
            object.SetCanCollid(0, true);
            object.SetCanCollid(7, true);
            object.SetCanCollid(254, true);
            object.SetGridRange(1, 2, 3, 4);
            object.AddCandidate(6);
            object.AddCandidate(9);
            object.SetCollisionType(1);
            object.SetCollisionThickness(0.5f);
            object.SetBoundingRectangleCheckingTileMap(false);
            object.Write(file);
        };
        c.readBack = [](Core::File& in, Core::File& out)
        {
            DynamicObject object(0);
            if (!object.Read(in))
                return false;
            object.Write(out);
            return true;
        };
        cases.push_back(c);
    }
    return cases;
}
} // namespace Layout
