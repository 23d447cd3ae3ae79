#pragma once

#include <cstdint>

namespace Collision2D
{
// A 32-bit name of one collision object: index | z << 16 | layer << 24. The
// 16-bit index is the kind's base plus the object's slot in its layer (or, in
// collision results, plus the engine-wide id of a static shape or tile map).
using CollisionHandle = uint32_t;

// The kind stored in every object a collision layer holds.
enum CollisionKind : int32_t
{
    KIND_NONE = -1,
    KIND_DYNAMIC_OBJECT = 0,
    KIND_RESERVED_1 = 1,
    KIND_STATIC_CIRCLE = 2,
    KIND_STATIC_LINE_SEGMENT = 3,
    KIND_RESERVED_4 = 4,
    KIND_RESERVED_5 = 5,
    KIND_TILE_MAP = 6
};

// Index ranges. Each kind owns [base, next base); slot (or id) 0 is never used,
// so an index equal to its base names nothing.
constexpr uint32_t kStaticCircleBase = 535;
constexpr uint32_t kStaticLineSegmentBase = 3535;
constexpr uint32_t kReservedBase = 6535; // 6535 to 8534 name nothing
constexpr uint32_t kTileMapBase = 8535;
constexpr uint32_t kDynamicObjectBase = 9535;
constexpr uint32_t kIndexLimit = 65536; // the index has 16 bits

// The largest slot (or id) of each kind whose index stays inside its range.
constexpr int32_t kMaxStaticCircleSlot = static_cast<int32_t>(kStaticLineSegmentBase - kStaticCircleBase - 1);
constexpr int32_t kMaxStaticLineSegmentSlot =
    static_cast<int32_t>(kReservedBase - kStaticLineSegmentBase - 1);
constexpr int32_t kMaxTileMapSlot = static_cast<int32_t>(kDynamicObjectBase - kTileMapBase - 1);
constexpr int32_t kMaxDynamicObjectSlot = static_cast<int32_t>(kIndexLimit - kDynamicObjectBase - 1);

// ((layer * 256 + z) * 65536) | index. The index must lie below 65536; the
// engine never makes a larger one.
CollisionHandle EncodeCollisionHandle(uint32_t index, uint8_t layer, uint8_t z);
void DecodeCollisionHandle(CollisionHandle handle, uint32_t& index, uint8_t& layer, uint8_t& z);

// The kind an index names and the slot (or id) within that kind. False, with
// KIND_NONE and slot 0, below 535, in the reserved range and at a base.
bool SplitHandleIndex(uint32_t index, CollisionKind& kind, int32_t& slot);

// The base of a kind that owns slots, 0 for any other kind.
uint32_t GetKindBase(int32_t kind);
// The largest slot of a kind that owns slots, 0 for any other kind.
int32_t GetMaxSlot(int32_t kind);
} // namespace Collision2D
