#pragma once

#include <cstdint>
#include <unordered_set>

#include "collision/Collision_Handle.h"

namespace Zemira
{
// The collision objects and bodies the object records of a save game's read
// name, by their numbers. Once the file is taken, a part of its engines
// that no object owns and no record names belonged to an object the file
// does not carry (one that the game that wrote it kept, which the game that
// reads it need not keep): it goes.
class ReadRecordParts
{
public:
    // Collects from now on (the collector made last collects).
    ReadRecordParts();
    ~ReadRecordParts();
    ReadRecordParts(const ReadRecordParts&) = delete;
    ReadRecordParts& operator=(const ReadRecordParts&) = delete;

    // A record names these parts (0 for none).
    static void Note(Collision2D::CollisionHandle handle, uint32_t bodyId);

    const std::unordered_set<Collision2D::CollisionHandle>& GetCollisionObjects() const { return shapes; }
    const std::unordered_set<uint32_t>& GetBodies() const { return bodies; }

private:
    std::unordered_set<Collision2D::CollisionHandle> shapes;
    std::unordered_set<uint32_t> bodies;
    ReadRecordParts* previous;
};
} // namespace Zemira
