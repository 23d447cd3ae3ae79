/*
 * Gathers the nonzero collision handles and body ids passed to Note into the sets of the collector
 * made last; duplicates collapse, and without a collector the call does nothing.
 */
#include "framework/saves/Zemira_ReadRecordParts.h"

namespace Zemira
{
namespace
{
ReadRecordParts* collectingParts = nullptr;
}

ReadRecordParts::ReadRecordParts() : previous(collectingParts)
{
    collectingParts = this;
}

ReadRecordParts::~ReadRecordParts()
{
    if (collectingParts == this)
        collectingParts = previous;
}

void ReadRecordParts::Note(Collision2D::CollisionHandle handle, uint32_t bodyId)
{
    if (!collectingParts)
        return;
    if (handle != 0)
        collectingParts->shapes.insert(handle);
    if (bodyId != 0)
        collectingParts->bodies.insert(bodyId);
}
} // namespace Zemira
