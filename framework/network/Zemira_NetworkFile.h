#pragma once

#include <cstdint>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_String.h"

namespace Zemira
{
class GameObject;
class NetworkObjects;

// The stream of a networked object's records: a memory stream that is
// written empty for sending, or made over a copy of a received payload and
// read from its start. Every read is checked against the end of the data (a
// short read fails the stream, and the reader then drops what it read).
//
// Objects travel as a presence byte, the class name and the object's full
// network record. Reading one makes it only when its class is a game object
// of which a prototype is registered with the keeper of networked objects the
// file was made for: a peer cannot make this program build anything else.
class NetworkFile : public Core::MemoryFile
{
public:
    // Empty, for writing; reads no objects.
    NetworkFile() = default;
    // Over a copy of the bytes; objects are read only as prototypes of
    // `prototypes` allow.
    NetworkFile(const void* bytes, uint32_t count, const NetworkObjects* prototypes = nullptr);

    // The object-graph writer stays available under its own signature.
    using Core::MemoryFile::WriteObject;
    // Null: one byte 0. Otherwise 1, the class name, the full network record.
    virtual void WriteObject(GameObject* object);
    // Null for a byte 0. A class that is not a prototype's fails the stream
    // (its record cannot be skipped), as does a record that runs past the
    // end. The object comes at count 0, like every stream's objects.
    Core::Object* ReadObject() override;

    // A text: its length (u32), then its bytes without terminator. Reading a
    // length 0 leaves the text as it was; a zero byte inside ends it.
    static void WriteString(Core::File& file, const Core::String& text);
    static void ReadString(Core::File& file, Core::String& text);

private:
    const NetworkObjects* prototypes = nullptr;
};
} // namespace Zemira
