/*
 * Pins down how a collision handle packs layer, z and index into 32 bits, and how the index alone
 * tells the kind of shape and its slot. Both mappings are fixed number ranges, so moving a
 * boundary changes what existing handles mean.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collision/Collision_Handle.h"

using namespace Collision2D;

// The layer takes the top eight bits, z the next eight and the index the low sixteen, so this
// handle is 0x02052540. The second round uses the largest index and layer, which would show any
// spill into a neighbouring field; 255 and 254 differ so that swapped outputs are noticed.
TEST(HandleTest, EncodesIndexZAndLayerIntoTheirBits)
{
    CollisionHandle handle = EncodeCollisionHandle(9536, 2, 5);
    EXPECT_EQ(handle >> 24, 2u);
    EXPECT_EQ((handle >> 16) & 0xFF, 5u);
    EXPECT_EQ(handle & 0xFFFF, 9536u);
    uint32_t index;
    uint8_t layer;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layer, z);
    EXPECT_EQ(index, 9536u);
    EXPECT_EQ(layer, 2);
    EXPECT_EQ(z, 5);

    DecodeCollisionHandle(EncodeCollisionHandle(65535, 255, 254), index, layer, z);
    EXPECT_EQ(index, 65535u);
    EXPECT_EQ(layer, 255);
    EXPECT_EQ(z, 254);
}

// The slot is the index minus the start of its range: 3534 - 535 = 2999 and 65535 - 9535 = 56000.
// Slot 0 of a range names nothing.
TEST(HandleTest, IndexRangesNameKindsAndSlots)
{
    struct Case
    {
        uint32_t index;
        bool names;
        CollisionKind kind;
        int32_t slot;
    };
    const std::vector<Case> cases = {
        {0, false, KIND_NONE, 0},
        {534, false, KIND_NONE, 0},
        {535, false, KIND_NONE, 0}, // slot 0 of the static circles
        {536, true, KIND_STATIC_CIRCLE, 1},
        {3534, true, KIND_STATIC_CIRCLE, 2999},
        {3535, false, KIND_NONE, 0},
        {3536, true, KIND_STATIC_LINE_SEGMENT, 1},
        {6534, true, KIND_STATIC_LINE_SEGMENT, 2999},
        {6535, false, KIND_NONE, 0},
        {7535, false, KIND_NONE, 0},
        {7600, false, KIND_NONE, 0},
        {8534, false, KIND_NONE, 0},
        {8535, false, KIND_NONE, 0},
        {8536, true, KIND_TILE_MAP, 1},
        {9534, true, KIND_TILE_MAP, 999},
        {9535, false, KIND_NONE, 0},
        {9536, true, KIND_DYNAMIC_OBJECT, 1},
        {65535, true, KIND_DYNAMIC_OBJECT, 56000},
        {65536, false, KIND_NONE, 0},
    };
    for (const Case& c : cases)
    {
        // Left unset on purpose of the check: SplitHandleIndex must write KIND_NONE and slot 0
        // even when it returns false.
        CollisionKind kind;
        int32_t slot;
        EXPECT_EQ(SplitHandleIndex(c.index, kind, slot), c.names) << c.index;
        EXPECT_EQ(kind, c.kind) << c.index;
        EXPECT_EQ(slot, c.slot) << c.index;
    }
    EXPECT_EQ(kMaxDynamicObjectSlot, 56000);
    EXPECT_EQ(kMaxTileMapSlot, 999);
}
