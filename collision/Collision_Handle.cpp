/*
 * Packs an object's layer, z and index into one 32-bit handle and takes it apart again. The index
 * alone also tells the object's kind, since the kinds occupy separate ranges: SplitHandleIndex
 * finds the range and subtracts its base to get the slot.
 */
#include "collision/Collision_Handle.h"

#include <cassert>

namespace Collision2D
{
CollisionHandle EncodeCollisionHandle(uint32_t index, uint8_t layer, uint8_t z)
{
    assert(index < kIndexLimit);
    // Layer 2, z 3 and index 5 give 0x02030005. The casts come first because a layer of 128 or
    // more would not fit a signed int once shifted; the mask keeps a large index out of the z
    // bits.
    return (static_cast<uint32_t>(layer) << 24) | (static_cast<uint32_t>(z) << 16) | (index & 0xFFFFu);
}

void DecodeCollisionHandle(CollisionHandle handle, uint32_t& index, uint8_t& layer, uint8_t& z)
{
    index = handle & 0xFFFFu;
    z = static_cast<uint8_t>((handle >> 16) & 0xFFu);
    layer = static_cast<uint8_t>(handle >> 24);
}

bool SplitHandleIndex(uint32_t index, CollisionKind& kind, int32_t& slot)
{
    kind = KIND_NONE;
    slot = 0;
    uint32_t base = 0;
    CollisionKind found = KIND_NONE;
    if (index >= kDynamicObjectBase && index < kIndexLimit)
    {
        base = kDynamicObjectBase;
        found = KIND_DYNAMIC_OBJECT;
    }
    else if (index >= kTileMapBase && index < kDynamicObjectBase)
    {
        base = kTileMapBase;
        found = KIND_TILE_MAP;
    }
    else if (index >= kStaticLineSegmentBase && index < kReservedBase)
    {
        base = kStaticLineSegmentBase;
        found = KIND_STATIC_LINE_SEGMENT;
    }
    else if (index >= kStaticCircleBase && index < kStaticLineSegmentBase)
    {
        base = kStaticCircleBase;
        found = KIND_STATIC_CIRCLE;
    }
    // Slot 0 is not valid, so an index equal to its base is refused, with the outputs still at
    // KIND_NONE and 0. Indices from kReservedBase up to kTileMapBase match no branch and are
    // refused too.
    if (found == KIND_NONE || index == base)
        return false;
    kind = found;
    slot = static_cast<int32_t>(index - base);
    return true;
}

uint32_t GetKindBase(int32_t kind)
{
    switch (kind)
    {
    case KIND_DYNAMIC_OBJECT:
        return kDynamicObjectBase;
    case KIND_STATIC_CIRCLE:
        return kStaticCircleBase;
    case KIND_STATIC_LINE_SEGMENT:
        return kStaticLineSegmentBase;
    case KIND_TILE_MAP:
        return kTileMapBase;
    default:
        return 0;
    }
}

int32_t GetMaxSlot(int32_t kind)
{
    switch (kind)
    {
    case KIND_DYNAMIC_OBJECT:
        return kMaxDynamicObjectSlot;
    case KIND_STATIC_CIRCLE:
        return kMaxStaticCircleSlot;
    case KIND_STATIC_LINE_SEGMENT:
        return kMaxStaticLineSegmentSlot;
    case KIND_TILE_MAP:
        return kMaxTileMapSlot;
    // As slots start at 1, a maximum of 0 leaves an unknown kind no valid slot.
    default:
        return 0;
    }
}
} // namespace Collision2D
