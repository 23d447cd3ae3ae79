/*
 * Checks the byte record that a moving collision object writes and reads back. The fixture brings
 * an object into a state that fills the record; the tests then write it to memory, compare or
 * patch bytes at known offsets, and read the result into another object. A successful read also
 * sets the process-wide interpolation maximum from the record, whereas a failed one must leave
 * both that value and the target unchanged. Actor and owner pointers are not stored, so a loaded
 * object has to be bound to its actor again before it can step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "CollisionScenario.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_RecordLimits.h"
#include "foundation/core/Core_MemoryFile.h"
#include "tests/collision/RecordBytes.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// Comparing whole records is how the tests below compare object state, so a difference in a stored
// field shows up without a getter for it.
std::vector<uint8_t> WrittenRecord(const DynamicObject& object)
{
    Core::MemoryFile file;
    object.Write(file);
    return Bytes(file);
}

// Copies the bytes because some offsets, such as 121 and 125, are not aligned for an integer. The
// vector must already reach four bytes past the offset.
void PutInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

int32_t GetInt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Offsets of the fixed part of the record.
constexpr size_t kMaximumOffset = 12;
constexpr size_t kListIndexOffset = 16;
constexpr size_t kSegmentListOffset = 90;
constexpr size_t kHotSpotListOffset = 98;
constexpr size_t kStepsOffset = 121;
// One byte per entry for 255 entries: 125 + 255 = 380, where the grid range starts. Its four
// integers end at 396, where the capacity follows.
constexpr size_t kCanCollideOffset = 125;
constexpr size_t kCapacityOffset = 396;
constexpr size_t kCountOffset = 400;
// The candidates make the record variable in length, so whatever follows them has to be located
// from the count.
constexpr size_t kCandidatesOffset = 404;

// An object with something in every part of its record: a frame, motion,
// candidates and results from a step.
class RecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FrameSpec frame;
        frame.segments = {SegmentSpec{Point2D(-2, -2), Point2D(-2, 2), 5},
                          SegmentSpec{Point2D(2, 2), Point2D(2, -2), 6}};
        frame.hotSpots = {Point2D(0, 3)};
        frame.rectangle = ZemRect(2, -2, 2, -2);
        CollisionActor* actor = scene.MakeActor(frame);
        object = &scene.Add("A", actor, Point2D(0, 0),
                            ObjectOptions{.collisionType = 1, .z = 3, .updateOnIdle = true});
        other = &scene.Add("B", actor, Point2D(9, 0));
        object->SetCanCollid(200, false);
        object->SetCollisionThickness(0.75f);
        object->SetBoundingRectangleCheckingTileMap(false);
        object->SetCurrentCollisionFrame(0, 0, true, false);
        // Takes the object's rectangle, two units to either side, up against B's, which spans 7 to
        // 11 in x, so that the test below finds an overlap.
        scene.Move(*object, Point2D(8, 0), 15);
        // Both objects need their world rectangles for this step before they can be tested against
        // each other.
        object->UpdateGeometry();
        other->UpdateGeometry();
        object->TestDynamicRectangle(*other, 0);
        // Six distinct slots push the capacity from 5 to 10, so the record holds a count and a
        // capacity that differ from the defaults.
        for (int32_t slot : {2, 7, 11, 4, 5, 6})
            object->AddCandidate(slot);
        object->SetGridRange(1, 2, 3, 4);
        // Without a result here, the tests would pass on records whose result lists are empty.
        ASSERT_EQ(object->GetCollisionResults()->currentBoundingRectanglesNumber, 1);
    }

    Scenario scene;
    DynamicObject* object = nullptr;
    DynamicObject* other = nullptr;
    InterpolationCap restore;
};
} // namespace

TEST_F(RecordTest, RecordLayoutFollowsTheFieldOrder)
{
    std::vector<uint8_t> bytes = WrittenRecord(*object);
    EXPECT_EQ(GetInt(bytes, 0), KIND_DYNAMIC_OBJECT);
    EXPECT_EQ(GetInt(bytes, kMaximumOffset), EngineState::GetMaximumInterpolationValue());
    EXPECT_EQ(GetInt(bytes, kListIndexOffset), object->GetListIndex());
    EXPECT_EQ(bytes[20], 3); // z
    EXPECT_EQ(GetInt(bytes, kSegmentListOffset), 2);
    EXPECT_EQ(GetInt(bytes, kHotSpotListOffset), 1);
    // Horizontal flip, vertical flip and the moved flag, one byte each.
    EXPECT_EQ(bytes[118], 1); // flips, moved
    EXPECT_EQ(bytes[119], 0);
    EXPECT_EQ(bytes[120], 1);
    EXPECT_EQ(GetInt(bytes, kStepsOffset), object->GetInterpolationSteps());
    // Entry 200 was cleared by the fixture; its neighbour shows that the table is not shifted by
    // one.
    EXPECT_EQ(bytes[kCanCollideOffset + 199], 1);
    EXPECT_EQ(bytes[kCanCollideOffset + 200], 0);
    EXPECT_EQ(GetInt(bytes, 380), 1); // grid range
    EXPECT_EQ(GetInt(bytes, 392), 4);
    EXPECT_EQ(GetInt(bytes, kCapacityOffset), 10);
    EXPECT_EQ(GetInt(bytes, kCountOffset), 6);
    // Third candidate, 2 * 4 bytes into the list.
    EXPECT_EQ(GetInt(bytes, kCandidatesOffset + 8), 11);
    const size_t afterCandidates = kCandidatesOffset + 6 * 4;
    EXPECT_EQ(bytes[afterCandidates], 1); // collision type

    Core::MemoryFile results;
    object->GetCollisionResults()->Write(results);
    // Five bytes, beginning with the collision type, stand between the candidates and the results,
    // and the tile-map flag closes the record.
    ASSERT_EQ(bytes.size(), afterCandidates + 5 + results.GetSize() + 1);
    EXPECT_EQ(bytes.back(), 0); // tile-map flag

    DynamicObject fresh;
    // A new object has no frame shapes, candidates or results, so its record is the shortest one.
    EXPECT_EQ(WrittenRecord(fresh).size(), size_t(DynamicObject::kMinRecordSize));
}

TEST_F(RecordTest, WrittenObjectReadsBackToTheSameRecord)
{
    std::vector<uint8_t> bytes = WrittenRecord(*object);
    // The engine holds 7 and the record 33, so finding 33 after the read proves that it came from
    // the record.
    EngineState::SetMaximumInterpolationValue(7);
    PutInt(bytes, kMaximumOffset, 33);

    Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    DynamicObject loaded(0);
    ASSERT_TRUE(loaded.Read(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), 33);
    // Writing stores the engine's current maximum, so the bytes match only because the read has
    // already set it to 33.
    EXPECT_EQ(WrittenRecord(loaded), bytes);

    EXPECT_EQ(loaded.GetListIndex(), object->GetListIndex());
    EXPECT_EQ(loaded.GetPosition(), object->GetPosition());
    EXPECT_EQ(loaded.GetOrientationDelta(), 15.0f);
    EXPECT_TRUE(loaded.GetFlipHorizontal());
    EXPECT_TRUE(loaded.GetUpdateOnIdle());
    EXPECT_FALSE(loaded.GetBoundingRectangleCheckingTileMap());
    EXPECT_EQ(loaded.GetCollisionThickness(), 0.75f);
    EXPECT_FALSE(loaded.GetCanCollid(200));
    EXPECT_TRUE(loaded.GetCanCollid(254));
    EXPECT_FALSE(loaded.GetCanCollid(255)); // not part of the record
    EXPECT_EQ(loaded.GetCandidateCapacity(), 10);
    EXPECT_EQ(loaded.GetCandidate(5), 6);
    EXPECT_EQ(loaded.GetGridMaxY(), 4);
    // The frame lists hold placeholders until the object is bound again.
    ASSERT_EQ(loaded.GetFrameLineSegments().size(), 2u);
    // The record keeps how many shapes the frame had, not which ones, so the list has its length
    // but null entries that must not be dereferenced.
    EXPECT_EQ(loaded.GetFrameLineSegments()[0], nullptr);
    EXPECT_EQ(loaded.GetCollisionActor(), nullptr);
    EXPECT_EQ(loaded.GetCurrentFrame(), nullptr);
    const BRECT_C& result = loaded.GetCollisionResults()->boundingRectangles[0];
    EXPECT_EQ(result.id, object->GetCollisionResults()->boundingRectangles[0].id);
    EXPECT_EQ(result.otherOwner, nullptr);

    // Bound again, it steps like the original.
    loaded.AddCollisionData(object->GetCollisionActor(), 0, 0);
    loaded.UpdateGeometry();
    // The same pointers as in the original, since both objects now refer to the shapes of one
    // actor.
    EXPECT_EQ(loaded.GetFrameLineSegments()[0], object->GetFrameLineSegments()[0]);
}

TEST_F(RecordTest, StoredInterpolationMaximumIsKeptWithinBounds)
{
    const std::vector<uint8_t> bytes = WrittenRecord(*object);
    struct Case
    {
        int32_t stored;
        // Out-of-range values are pulled to the nearer bound of 2 to 1000 and the read still
        // succeeds, unlike the sub-step count, where 1001 fails the record.
        int32_t taken;
    } cases[] = {{2, 2}, {1, 2}, {-5, 2}, {1000, 1000}, {1001, 1000}, {INT32_MAX, 1000}, {60, 60}};
    for (const Case& c : cases)
    {
        std::vector<uint8_t> changed = bytes;
        PutInt(changed, kMaximumOffset, c.stored);
        Core::MemoryFile file(changed.data(), static_cast<uint32_t>(changed.size()));
        DynamicObject loaded(0);
        ASSERT_TRUE(loaded.Read(file)) << c.stored;
        EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), c.taken) << c.stored;
    }
}

// The candidate reserve has a cap of its own, far above a result list's: a
// reserve past the results' cap and within its own reads back as written.
TEST_F(RecordTest, ACandidateReserveReadsUpToItsOwnCap)
{
    const std::vector<uint8_t> bytes = WrittenRecord(*object);
    for (const int32_t reserve : {kMaxResultReserve + 1, kMaxCandidateCapacity})
    {
        SCOPED_TRACE(reserve);
        std::vector<uint8_t> changed = bytes;
        // Only the capacity is patched. The record holds just the six used candidates, so its
        // length remains right whatever the reserve.
        PutInt(changed, kCapacityOffset, reserve);
        Core::MemoryFile file(changed.data(), static_cast<uint32_t>(changed.size()));
        DynamicObject loaded(0);
        ASSERT_TRUE(loaded.Read(file));
        EXPECT_EQ(loaded.GetCandidateCapacity(), reserve);
        EXPECT_EQ(loaded.GetCandidate(5), 6);
    }
}

// Every damaged record fails, and neither the target nor the engine's
// interpolation maximum changes.
TEST_F(RecordTest, DamagedRecordsFailAndLeaveTheTargetAsItWas)
{
    std::vector<uint8_t> bytes = WrittenRecord(*object);
    // Differs from the 17 set below, so a read that applied the maximum before finding the damage
    // would be noticed.
    PutInt(bytes, kMaximumOffset, 99);
    // 404 + 24 + 5 = 433, the start of the result lists, where the first reserve and then its
    // current number are stored.
    const size_t results = kCandidatesOffset + 6 * 4 + 5;
    using Edit = std::function<void(std::vector<uint8_t>&)>;
    struct Case
    {
        const char* what;
        Edit edit;
    } cases[] = {
        {"another kind", [](auto& b) { PutInt(b, 0, KIND_STATIC_CIRCLE); }},
        {"negative slot", [](auto& b) { PutInt(b, kListIndexOffset, -1); }},
        {"slot beyond the handle range",
         [](auto& b) { PutInt(b, kListIndexOffset, kMaxDynamicObjectSlot + 1); }},
        {"negative frame list", [](auto& b) { PutInt(b, kSegmentListOffset, -1); }},
        {"huge frame list", [](auto& b) { PutInt(b, kHotSpotListOffset, INT32_MAX); }},
        {"frame list beyond the cap", [](auto& b) { PutInt(b, kSegmentListOffset, kMaxFrameShapes + 1); }},
        {"no sub-steps", [](auto& b) { PutInt(b, kStepsOffset, 0); }},
        {"too many sub-steps", [](auto& b) { PutInt(b, kStepsOffset, 1001); }},
        {"count equal to capacity", [](auto& b) { PutInt(b, kCapacityOffset, 6); }},
        {"count above capacity", [](auto& b) { PutInt(b, kCapacityOffset, 2); }},
        {"negative count", [](auto& b) { PutInt(b, kCountOffset, -1); }},
        {"capacity beyond the cap", [](auto& b) { PutInt(b, kCapacityOffset, kMaxCandidateCapacity + 1); }},
        {"count beyond the bytes",
         [](auto& b)
         {
             // The count is below the capacity, so that relation holds; it fails because 8000
             // candidates would need 32000 bytes of data.
             PutInt(b, kCapacityOffset, 9000);
             PutInt(b, kCountOffset, 8000);
         }},
        {"results with a zero reserve", [&](auto& b) { PutInt(b, results, 0); }},
        {"results current at the reserve", [&](auto& b) { PutInt(b, results + 4, GetInt(b, results)); }},
        {"no tile-map flag", [](auto& b) { b.pop_back(); }},
    };

    EngineState::SetMaximumInterpolationValue(17);
    // Given a z and a candidate of its own, so that a partly applied read would change its record.
    DynamicObject target;
    target.SetZCollision(5);
    target.AddCandidate(3);
    const std::vector<uint8_t> before = WrittenRecord(target);
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = bytes;
        c.edit(damaged);
        Core::MemoryFile file(damaged.data(), static_cast<uint32_t>(damaged.size()));
        EXPECT_FALSE(target.Read(file)) << c.what;
        EXPECT_TRUE(file.HasFailed()) << c.what;
        EXPECT_EQ(WrittenRecord(target), before) << c.what;
        EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), 17) << c.what;
    }

    // Every truncation of the record fails the same way.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(length));
        ASSERT_FALSE(target.Read(file)) << length;
        // An assertion stops at the first bad length, which is more useful than a failure for each
        // following one.
        ASSERT_EQ(WrittenRecord(target), before) << length;
    }
    EXPECT_EQ(EngineState::GetMaximumInterpolationValue(), 17);
}
