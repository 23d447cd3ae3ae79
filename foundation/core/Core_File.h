#pragma once

#include <cstdint>
#include <vector>

namespace Core
{
class Object;

// The engine's binary stream: raw bytes, little-endian values, and object
// references in the object-graph encoding (presence byte, class name, id,
// then the object's fields the first time it is met).
//
// Readers of outside data rely on two things: a sticky failed flag, and the
// number of bytes remaining, against which every count and length is checked
// before anything is allocated.
class File
{
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    virtual void Write(const void* bytes, uint32_t count) = 0;
    // A short read fills what it can, zeroes the rest and marks the stream failed.
    virtual void Read(void* bytes, uint32_t count) = 0;
    virtual void WriteObject(Object* object);
    // Null for a null reference; null and failed for a bad one.
    virtual Object* ReadObject();

    virtual bool HasFailed() const { return failed; }
    void SetFailed() { failed = true; }
    // Bytes left to read.
    virtual uint64_t GetRemaining() const = 0;
    // True when count records of recordSize bytes can still be read; marks
    // the stream failed otherwise.
    bool CanRead(uint64_t count, uint64_t recordSize = 1);

    void WriteByte(uint8_t value) { Write(&value, 1); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt32(int32_t value) { Write(&value, 4); }
    void WriteUInt32(uint32_t value) { Write(&value, 4); }
    void WriteFloat(float value) { Write(&value, 4); }
    void WriteDouble(double value) { Write(&value, 8); }

    uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    float ReadFloat();
    double ReadDouble();

    // Reads an object reference and checks its dynamic type: a reference to
    // another class fails the stream and gives null.
    template <class T> T* ReadObjectAs()
    {
        Object* object = ReadObject();
        if (!object)
            return nullptr;
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            SetFailed();
        return typed;
    }

protected:
    // Forgets the object ids (a reopened disk file starts again at 1).
    void ResetObjectTable();

private:
    struct Entry
    {
        uint32_t id;
        Object* object;
    };
    std::vector<Entry> objectTable;
    uint32_t lastId = 0;
    uint32_t depth = 0;
    bool failed = false;
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the stream formats are little-endian");
} // namespace Core
