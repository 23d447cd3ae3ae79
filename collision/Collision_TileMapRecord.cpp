/*
 * Collects the entries of a tile-map test and carries them to and from a file as bare fields
 * without tags, so each Read has to take them in the order its Write put them. Entries are
 * appended to two lists that may be longer than their current counts. Reading fills a separate
 * record, checks the sizes before allocating, and replaces the present record only after
 * everything was read.
 */
#include "collision/Collision_TileMapRecord.h"

#include "collision/Collision_RecordIO.h"
#include "collision/Collision_WrittenReserves.h"

namespace Collision2D
{
void TMAP_DATA_BASE::Write(Core::File& file) const
{
    file.WriteByte(id);
    file.WriteInt32(cellX);
    file.WriteInt32(cellY);
    file.WriteInt32(collisionSide);
    file.WriteInt32(hotSpotIndex);
}

void TMAP_DATA_BASE::Read(Core::File& file)
{
    id = file.ReadByte();
    cellX = file.ReadInt32();
    cellY = file.ReadInt32();
    collisionSide = file.ReadInt32();
    hotSpotIndex = file.ReadInt32();
}

void TMAP_DATA::Write(Core::File& file) const
{
    // The base's name is needed here: a bare Write would call this method again without end.
    TMAP_DATA_BASE::Write(file);
    WritePoint(file, position);
    WriteVector(file, normal);
    file.WriteFloat(zAngle);
}

void TMAP_DATA::Read(Core::File& file)
{
    TMAP_DATA_BASE::Read(file);
    position = ReadPoint(file);
    normal = ReadVector(file);
    zAngle = file.ReadFloat();
}

void TMAP_C::AddNewEntry(TMAP_DATA entry)
{
    // Relies on the call to raise the count and make room, as the new entry goes to slot count -
    // 1: the third entry lands in slot 2.
    AdvanceResultList(newEntries, currentNewIdsNumber, buffer_NewIds, deltaBuffer);
    newEntries[static_cast<size_t>(currentNewIdsNumber - 1)] = entry;
}

void TMAP_C::AddStaticEntry(TMAP_DATA_BASE entry)
{
    AdvanceResultList(staticEntries, currentStaticIdsNumber, buffer_StaticIds, deltaBuffer);
    staticEntries[static_cast<size_t>(currentStaticIdsNumber - 1)] = entry;
}

void TMAP_C::Write(Core::File& file) const
{
    WriteCommon(file);
    // The same counts go into the header and bound the loops below, so a reader finds as many
    // entries as were announced.
    int32_t newCount = WritableCount(newEntries, currentNewIdsNumber);
    int32_t staticCount = WritableCount(staticEntries, currentStaticIdsNumber);
    file.WriteInt32(deltaBuffer);
    file.WriteInt32(newCount);
    file.WriteInt32(staticCount);
    file.WriteInt32(WrittenReserves::Of(buffer_NewIds, newCount));
    file.WriteInt32(WrittenReserves::Of(buffer_StaticIds, staticCount));
    for (int32_t i = 0; i < newCount; ++i)
        newEntries[static_cast<size_t>(i)].Write(file);
    for (int32_t i = 0; i < staticCount; ++i)
        staticEntries[static_cast<size_t>(i)].Write(file);
}

bool TMAP_C::Read(Core::File& file)
{
    ReadBudget budget;
    return Read(file, budget);
}

bool TMAP_C::Read(Core::File& file, ReadBudget& budget)
{
    if (!file.CanRead(kMinRecordSize))
        return false;
    TMAP_C staged;
    staged.ReadCommon(file);
    int32_t growth = file.ReadInt32();
    int32_t newCount = file.ReadInt32();
    int32_t staticCount = file.ReadInt32();
    int32_t newBuffer = file.ReadInt32();
    int32_t staticBuffer = file.ReadInt32();
    // Each reserve holds its current entries and the next one.
    bool valid = !file.HasFailed() && growth >= 1 && growth <= kMaxResultGrowth &&
                 ReserveFits(newBuffer, newCount, kMaxResultReserve) &&
                 ReserveFits(staticBuffer, staticCount, kMaxResultReserve);
    // Runs only once the counts have passed the range checks, before they are cast to unsigned.
    // The budget is charged for the reserves, not the counts, because the reserves are what gets
    // allocated below.
    valid = valid &&
            file.CanRead(static_cast<uint64_t>(newCount) * TMAP_DATA::kRecordSize +
                         static_cast<uint64_t>(staticCount) * TMAP_DATA_BASE::kRecordSize) &&
            budget.Take(static_cast<int64_t>(newBuffer) + staticBuffer);
    if (!valid)
    {
        file.SetFailed();
        return false;
    }
    staged.deltaBuffer = growth;
    staged.currentNewIdsNumber = newCount;
    staged.currentStaticIdsNumber = staticCount;
    staged.buffer_NewIds = newBuffer;
    staged.buffer_StaticIds = staticBuffer;
    // Lists take the full reserve: with 3 entries and a reserve of 8, slots 0 to 2 are read and 3
    // to 7 stay default.
    staged.newEntries.assign(static_cast<size_t>(newBuffer), TMAP_DATA());
    staged.staticEntries.assign(static_cast<size_t>(staticBuffer), TMAP_DATA_BASE());
    for (int32_t i = 0; i < newCount; ++i)
        staged.newEntries[static_cast<size_t>(i)].Read(file);
    for (int32_t i = 0; i < staticCount; ++i)
        staged.staticEntries[static_cast<size_t>(i)].Read(file);
    if (file.HasFailed())
        return false;
    *this = std::move(staged);
    return true;
}
} // namespace Collision2D
