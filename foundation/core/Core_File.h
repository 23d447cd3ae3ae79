#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/core/Core_Pointer.h"

namespace Core
{
class Object;

// Objects a holder carries (the framework's objects a script handed over to
// its holder, which the holder's script makes again when the holder is read):
// the holder's record may carry their records, written and read without an
// object header, after its own. A reference to such an object met where it
// has no place in the object table yet, once its holder has one, names it by
// its holder: the class name, the holder's place and the object's place
// among those the holder carries, after the presence byte
// - 2, "carried later": the holder's record carries the object's later; or
// - 3, "carried here": it does not, so the object's id and record follow
//   here, read into the object the holder carries (or will carry) there.
// The framework says which objects a holder carries, and where.
class CarriedObjects
{
public:
    virtual ~CarriedObjects() = default;
    // Writing: the holder that carries the object, its place among the
    // objects the holder carries, and whether the holder's record carries
    // the object's record later; false for an object no holder carries.
    virtual bool FindCarrier(const Object& object, const Object*& holder, uint32_t& position,
                             bool& recordLater) const = 0;
    // Reading: the object the holder carries at that place now, or null
    // while it carries none there.
    virtual Object* FindCarried(const Object& holder, uint32_t position) const = 0;
};

// The engine's binary stream: raw bytes, little-endian values, and object
// references in the object-graph encoding (presence byte, class name, id,
// then the object's fields the first time it is met; or, for an object its
// holder carries later, see CarriedObjects).
//
// Readers of outside data rely on two things: a sticky failed flag, and the
// number of bytes remaining, against which every count and length is checked
// before anything is allocated.
class File
{
public:
    // Set by whoever registers the classes that carry objects; gives the
    // one set before.
    static const CarriedObjects* SetCarriedObjects(const CarriedObjects* carried);
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    virtual void Write(const void* bytes, uint32_t count) = 0;
    // A short read fills what it can, zeroes the rest and marks the stream failed.
    virtual void Read(void* bytes, uint32_t count) = 0;
    virtual void WriteObject(Object* object);
    // Null for a null reference; null and failed for a bad one. Objects come
    // at count 0 (the receiver adds the first reference). When anything in a
    // load fails, the whole load is abandoned: every object it made is
    // released, and the result is null.
    virtual Object* ReadObject();

    virtual bool HasFailed() const { return failed; }
    void SetFailed() { failed = true; }
    // Bytes left to read.
    virtual uint64_t GetRemaining() const = 0;
    // Copies the next count bytes without reading them (an optional part
    // of a record is told by how it begins); false, nothing copied, when
    // fewer remain or the stream cannot look ahead.
    virtual bool Peek(void* bytes, uint32_t count);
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
        if (HasFailed())
            return nullptr;
        BeginLoad();
        Object* object = ReadObject();
        T* typed = object ? dynamic_cast<T*>(object) : nullptr;
        if (object && !typed)
            SetFailed();
        return EndLoad(object) ? typed : nullptr;
    }

    // An object that reads its record inside the current load without the
    // load having made it (an object a holder's script made and handed over,
    // whose record follows the holder's): from now on it counts among the
    // load's objects, for the two calls below, and it is kept alive until
    // the load ends. Outside a load it does nothing.
    void JoinLoad(Object* object);

    // For an object of the current load that keeps a plain (uncounted) link
    // to another object: `forget` clears the link should the load fail (see
    // EndLoad). Outside a load, and for objects not of the load, it is not
    // kept.
    void ForgetLinkIfLoadFails(Object* object, std::function<void()> forget);

    // For an object of the current load that holds what only its end lets go
    // of (a running script that holds the object itself, parts of an engine
    // it was read into): `end` runs should the load fail, once every object
    // of the load has forgotten its plain links and before any is released.
    // So the object ends while the load's surroundings are still in place,
    // whoever holds it on. Outside a load, and for objects not of the load,
    // it is not kept.
    void EndIfLoadFails(Object* object, std::function<void()> end);

    // For an object of the current load whose fields must agree with other
    // objects' once they are all read (each side of a link naming the other):
    // when the outermost load is about to end without a fault, every check
    // runs, with all the load's objects alive, and one that gives false
    // fails the stream, so the whole load is abandoned. Outside a load, and
    // for objects not of the load, it is not kept.
    void CheckWhenLoadEnds(Object* object, std::function<bool()> check);

    // For an object of the current load whose record names links that the
    // other side may have left to it (see GameObject's mount links): when
    // the outermost load is about to end without a fault, `complete` runs
    // before any check, with all the load's objects alive. Completions run
    // in rounds (every one of round 0, in the order they were asked for,
    // then round 1, ...). Should a check fail after all, what it linked is
    // let go of as the load's objects end. Outside a load, and for objects
    // not of the load, it is not kept.
    void CompleteWhenLoadEnds(Object* object, std::function<void()> complete, uint32_t round = 0);
    // While the completions and checks of the outermost load run: whether
    // the object is one of that load's objects (false at any other time),
    // and whether anything besides the load holds it (true for an object not
    // of the load). An object of the load that nothing else holds goes with
    // the load's end unless its receiver takes it.
    bool IsOfTheEndingLoad(const Object* object) const;
    bool IsHeldBeyondTheLoad(const Object* object) const;
    // While the outermost load ends (completions, checks, and the work a
    // failed load does): whether a "carried later" reference of the load
    // named this object, which its holder carried already (it read no
    // record of the load).
    bool WasNamedAsCarried(const Object* object) const;

    // A reference to a carried object read before its holder carries it
    // gives an object of the class named, made by the class registry, which
    // stands in for it until the holder takes it (see the framework's
    // handed-over objects): the stand-in the load made for that holder's
    // place, taken out of the load's list, or null. A load whose stand-ins
    // are not all taken by its end fails.
    Object* TakeStandIn(const Object* holder, uint32_t position);
    // Writing: whether a reference to the object would name it by its
    // holder (its holder carries it, and has a place already).
    bool WritesAsCarried(const Object* object) const;

    // A record written or read without an object header (one a holder's
    // script made and handed over, which its holder's record carries) still
    // takes the next place in the object table, on both sides alike: later
    // references to the object, its own record's included, name it. A
    // reader's places follow the ids the stream has shown so far.
    void TakeTablePlace(Object* object);
    // Whether the object has a place in the table (writing: its record is
    // written or being written), and the id of its first place (0 without).
    bool HasTablePlace(const Object* object) const { return GetTablePlace(object) != 0; }
    uint32_t GetTablePlace(const Object* object) const;
    // The object at that place of the table (reading: read so far, or
    // taken without a header), or null.
    Object* GetObjectAtPlace(uint32_t place) const;

    // Groups the reads of a record that is not itself an object (such as the
    // GUI's HUD) into one load: every object any of them makes is kept until
    // the scope ends, and all are released when the stream has failed by
    // then, those that only plain references named included.
    class LoadScope
    {
    public:
        explicit LoadScope(File& file) : file(file) { file.BeginLoad(); }
        ~LoadScope() { file.EndLoad(nullptr); }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

    private:
        File& file;
    };

protected:
    // Forgets the object ids (a reopened disk file starts again at 1).
    void ResetObjectTable();
    void ClearFailed() { failed = false; }

    // A load: object readers (this one and those of derived streams) open a
    // load, keep every object they make with KeepLoadedObject, and close it
    // with EndLoad. Loads nest; when the outermost one ends, the checks of
    // its objects run first (unless the stream has failed already). When the
    // stream has failed by then, every object of the load first forgets the
    // plain links it took, then those that asked to end do, then each is
    // released (objects that only others of the load held go with them) and
    // their ids are forgotten. Otherwise
    // the objects stay, at the counts their holders gave them. EndLoad
    // returns the result, or null when the stream has failed.
    void BeginLoad();
    void KeepLoadedObject(Object* object);
    Object* EndLoad(Object* result);

private:
    Object* ReadReference();
    Object* ReadCarried(const char* className, bool recordHere);
    // Reads an object's record into it under the id given.
    void ReadRecordInto(Object* object, uint32_t id);
    bool FindPlacedCarrier(const Object* object, uint32_t& holderPlace, uint32_t& position,
                           bool& recordLater) const;

    // The object table: every place in the order it was taken (a failed
    // load gives back the places it took), and both ways of looking a place
    // up, so a lookup costs the same whatever the table holds.
    struct Entry
    {
        uint32_t id;
        Object* object;
    };
    void AddTableEntry(uint32_t id, Object* object);
    void TruncateTable(std::size_t size);
    std::vector<Entry> objectTable;
    // An object's first place.
    std::unordered_map<const Object*, uint32_t> placeOfObject;
    std::unordered_map<uint32_t, Object*> objectAtPlace;
    std::vector<Object*> loadedObjects;
    std::vector<Object*> joinedObjects;
    struct FailureWork
    {
        Object* object;
        std::function<void()> work;
    };
    std::vector<FailureWork> plainLinks;
    std::vector<FailureWork> endings;
    struct Completion
    {
        Object* object;
        std::function<void()> work;
        uint32_t round;
    };
    std::vector<Completion> completions;
    // The current load's stand-ins, by holder and place; the objects its
    // "carried later" references named that their holders carried already.
    std::map<std::pair<const Object*, uint32_t>, Object*> standIns;
    std::unordered_set<const Object*> namedAsCarried;
    const std::unordered_set<const Object*>* endingNamedAsCarried = nullptr;
    // The ending load's objects, each with the number of references the
    // load holds to it.
    const std::unordered_map<const Object*, int32_t>* endingLoad = nullptr;
    struct EndCheck
    {
        Object* object;
        std::function<bool()> check;
    };
    std::vector<EndCheck> endChecks;
    std::size_t loadTableStart = 0;
    uint32_t loadLastId = 0;
    uint32_t loadNesting = 0;
    uint32_t lastId = 0;
    uint32_t depth = 0;
    bool failed = false;
};

// Reads an object reference into a plain or a counted pointer; a reference to
// an object of another class fails the stream and gives null.
template <class T> File& ReadRawPointer(File& file, T*& pointer)
{
    pointer = file.ReadObjectAs<T>();
    return file;
}

template <class T> File& ReadPointer(File& file, Pointer<T>& pointer)
{
    pointer = file.ReadObjectAs<T>();
    return file;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the stream formats are little-endian");
} // namespace Core
