// A layer's part of a save game: name, transform, index, flags, collision
// id, both object maps, both queues, the display settings and the grid.
// Object references are counted and never null; counts are checked against
// what the stream holds before anything is made. A record is read whole
// before the layer takes it.
//
// The by-name index of a record is taken as a filing order only. Once every
// object of the load is read (an object whose own record began before its
// layer's takes its name after it), the layer files exactly what it holds:
// the id map and the adds that will start, less the queued removals and
// the objects whose own records say they ended, each object once, under the
// name it bears, where the record files it (its first place), or after the
// rest when the record leaves it out. Names no object
// bears, and objects the layer does not hold, are dropped. The engine writes
// no other index, but nothing makes a record agree. A record that lists an
// object under two ids is refused: the object would end once and be updated
// on under the other.
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_ObjectLists.h"

namespace Zemira
{
namespace
{
Core::Pointer<GameObject> ReadEntry(Core::File& file)
{
    Core::Pointer<GameObject> object = file.ReadObjectAs<GameObject>();
    if (!object)
        file.SetFailed();
    return object;
}

// A count of entries of at least `entrySize` bytes each.
uint32_t ReadCount(Core::File& file, uint64_t entrySize)
{
    const uint32_t count = file.ReadUInt32();
    return file.CanRead(count, entrySize) ? count : 0;
}

} // namespace

void Layer::Save(Core::File& file)
{
    Core::WriteCoreString(file, name);
    file.WriteFloat(z);
    file.WriteFloat(scaleX);
    file.WriteFloat(scaleY);
    file.WriteFloat(rotation);
    file.WriteUInt32(index);
    file.WriteByte(destroyed);
    file.WriteByte(collisionId);
    file.WriteUInt32(static_cast<uint32_t>(objectsByName.size()));
    for (const auto& [objectName, list] : objectsByName)
    {
        Core::WriteCoreString(file, objectName);
        file.WriteUInt32(static_cast<uint32_t>(list.size()));
        for (const Core::Pointer<GameObject>& object : list)
            file.WriteObject(object.Get());
    }
    file.WriteUInt32(static_cast<uint32_t>(objectsById.size()));
    for (const auto& [objectId, object] : objectsById)
    {
        file.WriteUInt32(objectId);
        file.WriteObject(object.Get());
    }
    WriteObjectList(file, pendingAdds);
    WriteObjectList(file, pendingRemovals);
    file.WriteByte(collisionDataVisible);
    file.WriteByte(partitionVisible);
    Math::WriteVector4D(file, collisionDataColor);
    Math::WriteVector4D(file, partitionColor);
    Math::WriteVector2D(file, gridOrigin);
    file.WriteInt32(gridWidth);
    file.WriteInt32(gridHeight);
    file.WriteInt32(gridCellSize);
}

void Layer::Load(Core::File& file)
{
    // The filing waits for the objects' own records (FileWhatItHolds
    // below), to the end of the load: a layer the reader did not make (it
    // has no place in the stream's table), whose record is read into it
    // directly, joins one.
    Core::File::LoadScope scope(file);
    if (!file.HasTablePlace(this))
        file.JoinLoad(this);
    Core::String newName = name;
    Core::ReadCoreString(file, newName);
    const float newZ = file.ReadFloat();
    const float newScaleX = file.ReadFloat();
    const float newScaleY = file.ReadFloat();
    const float newRotation = file.ReadFloat();
    const uint32_t newIndex = file.ReadUInt32();
    const uint8_t newDestroyed = file.ReadByte();
    const uint8_t newCollisionId = file.ReadByte();

    // A name entry holds at least its length and its count; entries keep
    // the record's order.
    std::vector<std::pair<Core::String, ObjectList>> byName;
    const uint32_t names = ReadCount(file, 8);
    for (uint32_t i = 0; i < names && !file.HasFailed(); ++i)
    {
        Core::String objectName;
        Core::ReadCoreString(file, objectName);
        ObjectList list;
        ReadObjectList(file, list);
        byName.emplace_back(std::move(objectName), std::move(list));
    }
    // An id entry holds its id and a reference.
    std::map<uint32_t, Core::Pointer<GameObject>> byId;
    std::unordered_set<const GameObject*> listed;
    const uint32_t ids = ReadCount(file, 5);
    for (uint32_t i = 0; i < ids && !file.HasFailed(); ++i)
    {
        const uint32_t objectId = file.ReadUInt32();
        Core::Pointer<GameObject> object = ReadEntry(file);
        if (object && !listed.insert(object.Get()).second)
            file.SetFailed();
        byId[objectId] = object;
    }
    ObjectList adds, removals;
    ReadObjectList(file, adds);
    // An object starts once: one of the id map, or one listed twice, would
    // start again and be drawn twice.
    for (const Core::Pointer<GameObject>& object : adds)
    {
        if (!listed.insert(object.Get()).second)
            file.SetFailed();
    }
    ReadObjectList(file, removals);
    const uint8_t dataVisible = file.ReadByte();
    const uint8_t newPartitionVisible = file.ReadByte();
    Math::Vector4D dataColor, newPartitionColor;
    Math::ReadVector4D(file, dataColor);
    Math::ReadVector4D(file, newPartitionColor);
    Math::Vector2D origin;
    Math::ReadVector2D(file, origin);
    const int32_t width = file.ReadInt32();
    const int32_t height = file.ReadInt32();
    const int32_t cellSize = file.ReadInt32();
    if (file.HasFailed())
        return;

    name = newName;
    z = newZ;
    scaleX = newScaleX;
    scaleY = newScaleY;
    rotation = newRotation;
    index = newIndex;
    destroyed = newDestroyed;
    collisionId = newCollisionId;
    UpdateMatrix();
    for (const auto& [objectName, list] : byName)
    {
        // An object is filed once, in one layer: its first filing counts.
        for (const Core::Pointer<GameObject>& object : list)
        {
            if (!object->GetNameFiling().layer)
                FileUnder(object.Get(), objectName);
        }
    }
    for (const auto& [objectId, object] : byId)
    {
        objectsById[objectId] = object;
        node->AddChild(object->GetSceneNode());
    }
    pendingAdds.insert(pendingAdds.end(), adds.begin(), adds.end());
    pendingRemovals.insert(pendingRemovals.end(), removals.begin(), removals.end());
    collisionDataVisible = dataVisible;
    partitionVisible = newPartitionVisible;
    collisionDataColor = dataColor;
    partitionColor = newPartitionColor;
    // The collision world of the same save holds the grid itself.
    gridOrigin = origin;
    gridWidth = width;
    gridHeight = height;
    gridCellSize = cellSize;
    file.CompleteWhenLoadEnds(this, [this] { FileWhatItHolds(); });
}

void Layer::FileWhatItHolds()
{
    // What the layer holds, in the order it holds it: the id map, then the
    // adds that will start (one that ended while it waited never does),
    // less the removals.
    std::unordered_set<const GameObject*> leaving;
    for (const Core::Pointer<GameObject>& object : pendingRemovals)
        leaving.insert(object.Get());
    // An object of the id map whose own record says it has ended (the
    // engine takes an object out of the map before it ends) leaves the layer
    // as its removal would, without OnEnd: it would be updated and found on.
    std::vector<GameObject*> ended;
    for (const auto& [objectId, object] : objectsById)
    {
        if (object->HasLeftTheWorld() && !leaving.count(object.Get()))
            ended.push_back(object.Get());
    }
    for (GameObject* object : ended)
        TakeOut(*object);
    std::unordered_set<const GameObject*> holds;
    std::vector<GameObject*> held;
    auto hold = [&](GameObject* object)
    {
        if (!leaving.count(object) && holds.insert(object).second)
            held.push_back(object);
    };
    for (const auto& [objectId, object] : objectsById)
        hold(object.Get());
    for (const Core::Pointer<GameObject>& object : pendingAdds)
    {
        if (!object->HasLeftTheWorld())
            hold(object.Get());
    }
    // Collected first: refiling changes the index being walked.
    std::vector<GameObject*> misfiled;
    for (const auto& [objectName, list] : objectsByName)
    {
        for (const Core::Pointer<GameObject>& object : list)
        {
            if (!holds.count(object.Get()) || object->GetName() != objectName)
                misfiled.push_back(object.Get());
        }
    }
    for (GameObject* object : misfiled)
    {
        if (holds.count(object))
        {
            FileUnder(object, object->GetName());
            continue;
        }
        // Nothing else may hold it: the load would end leaving it held by
        // nobody, never freed. Kept to the next update instead.
        unfiledAfterLoad.push_back(object);
        Unfile(object);
    }
    for (GameObject* object : held)
    {
        if (!Files(object))
            FileUnder(object, object->GetName());
    }
}
} // namespace Zemira
