// Fuzzes the readers of the collision records: result containers and their
// records, the broadphase grid, collision actors and frames, static shapes
// and dynamic objects. The first byte picks the record; a record that loads
// must satisfy the list invariants, hold only finite contacts, survive a step
// of recording, and write back to the same bytes it was read from.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Grid.h"
#include "collision/Collision_Results.h"
#include "collision/Collision_StaticShapes.h"
#include "foundation/core/Core_MemoryFile.h"
#include "fuzz/support/FuzzCollisionActor.h"

using namespace Collision2D;

namespace
{
// Aborts outright instead of using assert, so a broken condition still ends the run in a build
// with NDEBUG.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The rule every growing list keeps: buffer counts the slots in use or ready, current is the slot
// to write next. Since current stays strictly below buffer there is always one free slot: buffer 4
// with current 3 passes, current 4 fails. The vector may be longer than buffer, and the size cast
// is only reached once buffer is known to be at least 1.
template <class T> void CheckList(const std::vector<T>& list, int32_t buffer, int32_t current)
{
    Check(buffer >= 1 && current >= 0 && current < buffer && list.size() >= static_cast<size_t>(buffer));
}

// What a contact uses is finite in every record a reader takes.
void CheckContacts(const std::vector<CIR_C>& circles, const std::vector<LNS_C>& segments)
{
    auto check = [](const ShapeContact_C& c)
    {
        // Only the first GetPointCount() points are tested; what lies in the slots after them is
        // not looked at. The depth is tested even for a contact without points.
        for (int32_t i = 0; i < c.GetPointCount(); ++i)
            Check(std::isfinite(c.contactPoint[i].x) && std::isfinite(c.contactPoint[i].y) &&
                  std::isfinite(c.normal[i].x) && std::isfinite(c.normal[i].y));
        Check(std::isfinite(c.penetrationDistance));
    };
    for (const CIR_C& c : circles)
        check(c);
    for (const LNS_C& c : segments)
        check(c);
}

// Walks whole vectors, not just the entries below current, because later recording moves on into
// the entries behind it and indexes their inner lists too.
void CheckResults(const CollisionResults& r)
{
    CheckList(r.boundingRectangles, r.buffer_BoundingRectangles, r.currentBoundingRectanglesNumber);
    CheckList(r.dynamicGeometries, r.buffer_DynamicGeometries, r.currentDynamicGeometriesNumber);
    CheckList(r.circles, r.buffer_Circles, r.currentCirclesNumber);
    CheckList(r.lineSegments, r.buffer_LineSegments, r.currentLineSegmentsNumber);
    CheckList(r.tileMaps, r.buffer_TileMaps, r.currentTileMapsNumber);
    Check(r.deltaBuffer >= 1);
    for (const DGEO_C& g : r.dynamicGeometries)
    {
        CheckList(g.lineSegments, g.buffer_LineSegments, g.currentLineSegmentsNumber);
        CheckList(g.circles, g.buffer_Circles, g.currentCirclesNumber);
        Check(g.deltaBuffer >= 1);
    }
    for (const TMAP_C& t : r.tileMaps)
    {
        CheckList(t.newEntries, t.buffer_NewIds, t.currentNewIdsNumber);
        CheckList(t.staticEntries, t.buffer_StaticIds, t.currentStaticIdsNumber);
        Check(t.deltaBuffer >= 1);
    }
}

// Takes the contacts held directly by the container, then those nested in each dynamic geometry
// entry. Bounding rectangles and tile map entries are not tested for finite values here.
void CheckContacts(const CollisionResults& r)
{
    CheckContacts(r.circles, r.lineSegments);
    for (const DGEO_C& g : r.dynamicGeometries)
        CheckContacts(g.circles, g.lineSegments);
}

// One step of recording on a loaded container, as the collision update does.
void Record(CollisionResults& r)
{
    r.Reset();
    // A record may load with a buffer as small as 1, so three passes can ask for more slots than
    // it came with. The CheckResults call after the loop then demands that current is still below
    // buffer in every list.
    for (int i = 0; i < 3; ++i)
    {
        // The index is read afresh on each pass because the Next calls move it. It is in range
        // only while the CheckList rule holds, so CheckResults has to pass before Record is
        // called.
        r.boundingRectangles[static_cast<size_t>(r.currentBoundingRectanglesNumber)].contactOrientation = 1;
        r.NextBoundingRectangle();
        DGEO_C& g = r.dynamicGeometries[static_cast<size_t>(r.currentDynamicGeometriesNumber)];
        g.circles[static_cast<size_t>(g.currentCirclesNumber)].numberOfIntersectedPoints = 1;
        g.NextCircle();
        g.NextLineSegment();
        // Comes after the last use of g: if the vector grows here its entries move, and the
        // reference would dangle.
        r.NextDynamicGeometry();
        r.circles[static_cast<size_t>(r.currentCirclesNumber)].userId = 1;
        r.NextCircle();
        r.NextLineSegment();
        r.tileMaps[static_cast<size_t>(r.currentTileMapsNumber)].AddNewEntry(TMAP_DATA());
        r.tileMaps[static_cast<size_t>(r.currentTileMapsNumber)].AddStaticEntry(TMAP_DATA_BASE());
        r.NextTileMap();
    }
    CheckResults(r);
}

// Reads a record, and when it loads writes it again: the bytes read must be
// exactly the bytes written.
template <class T, class Read, class Inspect>
void RoundTrip(const uint8_t* data, size_t size, T& record, Read read, Inspect inspect)
{
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    if (!read(record, file))
    {
        // A reader that refuses a record must also leave the file marked as failed; returning
        // false alone is not enough. The record is then neither written nor inspected.
        Check(file.HasFailed());
        return;
    }
    Check(!file.HasFailed());
    // Bytes after the record are allowed. If 40 bytes come in and the reader takes 24, exactly 24
    // must be written and the other 16 are ignored.
    uint32_t consumed = file.GetReadPosition();
    Core::MemoryFile written;
    record.Write(written);
    // The sizes are compared first, so the loop below cannot index past the end of the written
    // bytes.
    Check(written.GetSize() == consumed);
    for (uint32_t i = 0; i < consumed; ++i)
        Check(written.GetData()[i] == data[i]);
    // Runs last because some inspectors record into the object, which would change what Write puts
    // out.
    inspect(record);
}

// Takes a snapshot of an object as the bytes it writes, so two states can be compared with ==.
// State that Write leaves out goes unnoticed. The bytes are copied, so they outlive the local
// file.
std::vector<uint8_t> RecordOf(const DynamicObject& object)
{
    Core::MemoryFile file;
    object.Write(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// A dynamic object record: a failed read leaves the object and the engine's
// interpolation maximum as they were; a loaded object keeps its invariants,
// writes back the bytes it was read from (flags as 0 or 1), and can be bound
// and stepped against another object.
void FuzzDynamicObject(const uint8_t* data, size_t size)
{
    // The maximum is shared by the whole engine and outlives an input, so it is set to a known
    // value that the failure branch can compare against.
    EngineState::SetMaximumInterpolationValue(20);
    DynamicObject object(0);
    const std::vector<uint8_t> before = RecordOf(object);
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    if (!object.Read(file))
    {
        Check(file.HasFailed());
        Check(RecordOf(object) == before);
        Check(EngineState::GetMaximumInterpolationValue() == 20);
        return;
    }
    Check(!file.HasFailed());
    const int32_t maximum = EngineState::GetMaximumInterpolationValue();
    Check(maximum >= 2 && maximum <= 1000);
    Check(object.GetCandidateCount() >= 0 && object.GetCandidateCount() < object.GetCandidateCapacity());
    Check(object.GetInterpolationSteps() >= 1 && object.GetInterpolationSteps() <= 1000);
    Check(object.GetListIndex() >= 0 && object.GetListIndex() <= kMaxDynamicObjectSlot);
    CheckResults(*object.GetCollisionResults());

    const std::vector<uint8_t> written = RecordOf(object);
    Check(written.size() == file.GetReadPosition());
    // The written form must be stable: unlike the input, it has to read back and write again with
    // no byte changed.
    DynamicObject again(0);
    Core::MemoryFile rereading(written.data(), static_cast<uint32_t>(written.size()));
    Check(again.Read(rereading));
    Check(RecordOf(again) == written);
    // Only the flag bytes may differ (any non-zero flag writes back as 1),
    // and the interpolation maximum, which is written as the engine took it.
    int32_t storedMaximum;
    // Copied with memcpy because data + 12 need not be aligned for an int32_t. The expected value
    // is the stored one clamped to 2..1000: 5000 gives 1000, -7 gives 2, and 20 stays 20.
    std::memcpy(&storedMaximum, data + 12, 4);
    Check(maximum == (storedMaximum < 2 ? 2 : storedMaximum > 1000 ? 1000 : storedMaximum));
    // Offsets of the flag bytes within the record, the last one being its final byte. At offset 89
    // an input of 7 may come back as 1; the same change at offset 90 fails.
    const size_t flags[] = {89, 118, 119, 120, written.size() - 1};
    for (size_t i = 0; i < written.size(); ++i)
    {
        bool flag = false;
        for (size_t f : flags)
            flag = flag || f == i;
        // These four bytes may differ because of the clamp, and their value was already checked
        // above.
        bool maximumByte = i >= 12 && i < 16;
        Check(written[i] == data[i] || maximumByte || (flag && data[i] > 1 && written[i] == 1));
    }

    FuzzCollisionActor box;
    CollisionActor& actor = box.actor;
    object.AddCollisionData(&actor, 0, 0);
    object.SetCurrentCollisionFrame(0, 0, object.GetFlipHorizontal(), object.GetFlipVertical());
    DynamicObject partner;
    partner.AddCollisionData(&actor, 0, 0);
    partner.SetPosition(object.GetPosition());
    // The second pass works on whatever EndStep left behind from the first.
    for (int step = 0; step < 2; ++step)
    {
        object.UpdateGeometry();
        partner.UpdateGeometry();
        Check(object.GetInterpolationSteps() >= 1 && object.GetInterpolationSteps() <= maximum);
        object.AddCandidate(1);
        object.TestDynamicRectangle(partner, 0);
        CheckResults(*object.GetCollisionResults());
        CheckResults(*partner.GetCollisionResults());
        object.EndStep();
        partner.EndStep();
    }
}

// Deletes the frames before the animation that lists them, then empties the list so that the actor
// keeps no pointers to freed memory.
void DeleteAnimations(CollisionActor& actor)
{
    for (CollisionAnimation* animation : actor.animations)
    {
        for (CollisionFrame* frame : animation->frames)
            delete frame;
        delete animation;
    }
    actor.animations.clear();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte must exist to pick the record, and the upper bound keeps every later cast of
    // size to uint32_t lossless.
    if (size < 1 || size > (1u << 20))
        return 0;
    const uint8_t selector = data[0];
    // With the selector removed, offsets such as 12 and 89 in FuzzDynamicObject count from the
    // first byte of the record.
    ++data;
    --size;
    auto nothing = [](auto&) {};
    // The remainder maps every byte to a case: 27 picks case 7, and 8 or 18 falls to default, the
    // only remainder without a label.
    switch (selector % 10)
    {
    case 0:
    {
        CollisionResults results;
        RoundTrip(
            data, size, results, [](CollisionResults& r, Core::File& f) { return r.Read(f); },
            [](CollisionResults& r)
            {
                CheckResults(r);
                CheckContacts(r);
                Record(r);
            });
        // Also reached after a failed read, when RoundTrip returned before inspecting: a half-read
        // container must still keep its list rules.
        CheckResults(results);
        break;
    }
    case 1:
    {
        DGEO_C record;
        RoundTrip(
            data, size, record, [](DGEO_C& r, Core::File& f) { return r.Read(f); },
            [](DGEO_C& r)
            {
                CheckList(r.lineSegments, r.buffer_LineSegments, r.currentLineSegmentsNumber);
                CheckList(r.circles, r.buffer_Circles, r.currentCirclesNumber);
                CheckContacts(r.circles, r.lineSegments);
                r.NextCircle();
                r.NextLineSegment();
            });
        break;
    }
    case 2:
    {
        TMAP_C record;
        RoundTrip(
            data, size, record, [](TMAP_C& r, Core::File& f) { return r.Read(f); },
            [](TMAP_C& r)
            {
                CheckList(r.newEntries, r.buffer_NewIds, r.currentNewIdsNumber);
                CheckList(r.staticEntries, r.buffer_StaticIds, r.currentStaticIdsNumber);
                r.AddNewEntry(TMAP_DATA());
                r.AddStaticEntry(TMAP_DATA_BASE());
            });
        break;
    }
    case 3:
    {
        CIR_C record;
        RoundTrip(
            data, size, record, [](CIR_C& r, Core::File& f) { return r.Read(f); },
            [](CIR_C& r) { Check(r.numberOfIntersectedPoints >= 0 && r.numberOfIntersectedPoints <= 4); });
        break;
    }
    case 4:
    {
        BRECT_C record;
        RoundTrip(
            data, size, record, [](BRECT_C& r, Core::File& f) { return r.Read(f); }, nothing);
        break;
    }
    case 5:
    {
        CollisionGrid grid;
        RoundTrip(
            data, size, grid, [](CollisionGrid& g, Core::File& f) { return g.Read(f); },
            [](CollisionGrid& g)
            {
                int32_t column = 0;
                int32_t row = 0;
                // A position far outside any ordinary grid. The calls below go further, with
                // column -1 and a row equal to GetRows(), one past the last, so the grid has to
                // cope with cells it does not have.
                g.CellOf(1e9f, -1e9f, column, row);
                g.AddDynamicObject(column, row, 1);
                g.AddStaticCircle(column + 5, row - 5, 2);
                g.AddStaticLineSegment(-1, g.GetRows(), 3);
            });
        break;
    }
    case 6:
    {
        CollisionActor actor;
        RoundTrip(
            data, size, actor, [](CollisionActor& a, Core::File& f) { return a.Read(f); }, nothing);
        // Runs after a failed read as well, so animations already attached to the actor before the
        // failure are freed too.
        DeleteAnimations(actor);
        break;
    }
    case 7:
    {
        CollisionFrame frame;
        RoundTrip(
            data, size, frame, [](CollisionFrame& r, Core::File& f) { return r.Read(f); }, nothing);
        break;
    }
    case 9:
        // Does not go through RoundTrip, whose exact byte comparison would reject normalised flags
        // and a clamped maximum.
        FuzzDynamicObject(data, size);
        break;
    default:
    {
        // The counters outlive an input, so they are reset to keep a result from depending on the
        // inputs run before it.
        EngineState::ResetCounters();
        // A second selector byte chooses the shape, even for a circle and odd for a segment, and
        // the record starts after it. With no bytes left, nothing is read.
        if (size > 0 && data[0] % 2 == 0)
        {
            StaticCollisionCircle circle;
            RoundTrip(
                data + 1, size - 1, circle, [](StaticCollisionCircle& r, Core::File& f) { return r.Read(f); },
                nothing);
        }
        else if (size > 0)
        {
            StaticCollisionLineSegment segment;
            RoundTrip(
                data + 1, size - 1, segment,
                [](StaticCollisionLineSegment& r, Core::File& f) { return r.Read(f); }, nothing);
        }
        break;
    }
    }
    return 0;
}
