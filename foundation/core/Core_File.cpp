#include "foundation/core/Core_File.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_String.h"

namespace Core
{
namespace
{
constexpr uint32_t kMaxClassNameLength = 256;
constexpr uint32_t kMaxNestingDepth = 256;
constexpr uint8_t kAbsent = 0;
constexpr uint8_t kPresent = 1;
// An object its holder carries (see CarriedObjects), its record later or here.
constexpr uint8_t kCarriedLater = 2;
constexpr uint8_t kCarriedHere = 3;

const CarriedObjects* carriedObjects = nullptr;
} // namespace

const CarriedObjects* File::SetCarriedObjects(const CarriedObjects* carried)
{
    const CarriedObjects* previous = carriedObjects;
    carriedObjects = carried;
    return previous;
}

bool File::CanRead(uint64_t count, uint64_t recordSize)
{
    if (failed)
        return false;
    // count * recordSize without overflow.
    if (recordSize != 0 && count > GetRemaining() / recordSize)
    {
        failed = true;
        return false;
    }
    return true;
}

uint8_t File::ReadByte()
{
    uint8_t value = 0;
    Read(&value, 1);
    return value;
}

int32_t File::ReadInt32()
{
    int32_t value = 0;
    Read(&value, 4);
    return value;
}

uint32_t File::ReadUInt32()
{
    uint32_t value = 0;
    Read(&value, 4);
    return value;
}

float File::ReadFloat()
{
    float value = 0;
    Read(&value, 4);
    return value;
}

double File::ReadDouble()
{
    double value = 0;
    Read(&value, 8);
    return value;
}

void File::ResetObjectTable()
{
    objectTable.clear();
    placeOfObject.clear();
    objectAtPlace.clear();
    lastId = 0;
}

void File::AddTableEntry(uint32_t id, Object* object)
{
    objectTable.push_back({id, object});
    placeOfObject.try_emplace(object, id);
    objectAtPlace.try_emplace(id, object);
}

void File::TruncateTable(std::size_t size)
{
    while (objectTable.size() > size)
    {
        const Entry entry = objectTable.back();
        objectTable.pop_back();
        if (const auto place = placeOfObject.find(entry.object);
            place != placeOfObject.end() && place->second == entry.id)
            placeOfObject.erase(place);
        if (const auto at = objectAtPlace.find(entry.id);
            at != objectAtPlace.end() && at->second == entry.object)
            objectAtPlace.erase(at);
    }
}

bool File::FindPlacedCarrier(const Object* object, uint32_t& holderPlace, uint32_t& position,
                             bool& recordLater) const
{
    const Object* holder = nullptr;
    if (!carriedObjects || !object || !carriedObjects->FindCarrier(*object, holder, position, recordLater) ||
        !holder)
        return false;
    holderPlace = GetTablePlace(holder);
    return holderPlace != 0;
}

bool File::WritesAsCarried(const Object* object) const
{
    uint32_t holderPlace = 0;
    uint32_t position = 0;
    bool recordLater = false;
    return GetTablePlace(object) == 0 && FindPlacedCarrier(object, holderPlace, position, recordLater);
}

void File::WriteObject(Object* object)
{
    if (!object)
    {
        WriteByte(kAbsent);
        return;
    }
    String name(object->GetClassName());
    if (const uint32_t place = GetTablePlace(object); place != 0)
    {
        WriteByte(kPresent);
        WriteCoreString(*this, name);
        WriteUInt32(place);
        return;
    }
    // Its holder makes it again as it is read: an object made from a record
    // here would be a second one. Named by its holder, with its record when
    // the holder's record does not carry it later.
    uint32_t holderPlace = 0;
    uint32_t position = 0;
    bool recordLater = false;
    const bool carried = FindPlacedCarrier(object, holderPlace, position, recordLater);
    WriteByte(!carried ? kPresent : recordLater ? kCarriedLater : kCarriedHere);
    WriteCoreString(*this, name);
    if (carried)
    {
        WriteUInt32(holderPlace);
        WriteUInt32(position);
        if (recordLater)
            return;
    }
    // The entry exists before the fields are written, so references back to
    // this object from inside its own fields become back references.
    TakeTablePlace(object);
    WriteUInt32(lastId);
    object->Save(*this);
}

void File::BeginLoad()
{
    if (loadNesting++ == 0)
    {
        loadedObjects.clear();
        joinedObjects.clear();
        plainLinks.clear();
        endings.clear();
        endChecks.clear();
        completions.clear();
        standIns.clear();
        namedAsCarried.clear();
        loadTableStart = objectTable.size();
        loadLastId = lastId;
    }
}

void File::JoinLoad(Object* object)
{
    if (loadNesting == 0 || !object)
        return;
    object->AddReference();
    joinedObjects.push_back(object);
}

void File::ForgetLinkIfLoadFails(Object* object, std::function<void()> forget)
{
    if (loadNesting != 0)
        plainLinks.push_back({object, std::move(forget)});
}

void File::EndIfLoadFails(Object* object, std::function<void()> end)
{
    if (loadNesting != 0)
        endings.push_back({object, std::move(end)});
}

void File::CheckWhenLoadEnds(Object* object, std::function<bool()> check)
{
    if (loadNesting != 0)
        endChecks.push_back({object, std::move(check)});
}

void File::CompleteWhenLoadEnds(Object* object, std::function<void()> complete, uint32_t round)
{
    if (loadNesting != 0)
        completions.push_back({object, std::move(complete), round});
}

bool File::IsOfTheEndingLoad(const Object* object) const
{
    return endingLoad && endingLoad->count(object) != 0;
}

bool File::WasNamedAsCarried(const Object* object) const
{
    return endingNamedAsCarried && endingNamedAsCarried->count(object) != 0;
}

Object* File::TakeStandIn(const Object* holder, uint32_t position)
{
    const auto entry = standIns.find({holder, position});
    if (entry == standIns.end())
        return nullptr;
    Object* standIn = entry->second;
    standIns.erase(entry);
    return standIn;
}

bool File::IsHeldBeyondTheLoad(const Object* object) const
{
    if (!endingLoad)
        return true;
    const auto entry = endingLoad->find(object);
    return entry == endingLoad->end() || object->GetReferenceCount() > entry->second;
}

void File::TakeTablePlace(Object* object)
{
    ++lastId;
    AddTableEntry(lastId, object);
}

uint32_t File::GetTablePlace(const Object* object) const
{
    const auto place = placeOfObject.find(object);
    return place == placeOfObject.end() ? 0 : place->second;
}

Object* File::GetObjectAtPlace(uint32_t place) const
{
    const auto at = objectAtPlace.find(place);
    return at == objectAtPlace.end() ? nullptr : at->second;
}

bool File::Peek(void*, uint32_t)
{
    return false;
}

void File::KeepLoadedObject(Object* object)
{
    object->AddReference();
    loadedObjects.push_back(object);
}

Object* File::EndLoad(Object* result)
{
    if (--loadNesting != 0)
        return HasFailed() ? nullptr : result;
    std::vector<Object*> loaded;
    loaded.swap(loadedObjects);
    std::vector<Object*> joined;
    joined.swap(joinedObjects);
    std::vector<FailureWork> links;
    links.swap(plainLinks);
    std::vector<FailureWork> ends;
    ends.swap(endings);
    std::vector<EndCheck> checks;
    checks.swap(endChecks);
    std::vector<Completion> completing;
    completing.swap(completions);
    // A stand-in no holder took names an object its holder never carried.
    if (!standIns.empty())
        SetFailed();
    standIns.clear();
    std::unordered_set<const Object*> carried;
    carried.swap(namedAsCarried);
    endingNamedAsCarried = &carried;
    // The load's objects: those it made and those that joined it. Entries of
    // other objects (ones whose record was read into them directly) are not
    // the load's business.
    // Each with the number of references the load holds to it.
    std::unordered_map<const Object*, int32_t> members;
    for (const Object* object : loaded)
        ++members[object];
    for (const Object* object : joined)
        ++members[object];
    endingLoad = &members;
    std::stable_sort(completing.begin(), completing.end(),
                     [](const Completion& a, const Completion& b) { return a.round < b.round; });
    for (const Completion& entry : completing)
    {
        if (HasFailed())
            break;
        if (members.count(entry.object))
            entry.work();
    }
    for (const EndCheck& entry : checks)
    {
        if (HasFailed())
            break;
        if (members.count(entry.object) && !entry.check())
            SetFailed();
    }
    if (!HasFailed())
    {
        endingLoad = nullptr;
        endingNamedAsCarried = nullptr;
        for (Object* object : loaded)
            object->ReleaseKeepingAlive();
        for (Object* object : joined)
            object->Release();
        return result;
    }
    // Forget the ids first: a freed address may come back for a new object.
    TruncateTable(loadTableStart);
    lastId = loadLastId;
    // The rule for plain links: an object of a load may name another one
    // without counting it (a mount support, a parent, an owner), and nothing
    // makes the other side name it back until the whole load is checked. A
    // destructor that follows such a link (to take itself out of the other
    // object's list) would reach freed memory whenever the other went first,
    // in whatever order the objects go. So every object of the load first
    // forgets the plain links it took, while all of them are still alive;
    // only then does any of them go.
    for (const FailureWork& link : links)
    {
        if (members.count(link.object))
            link.work();
    }
    // An object that something outside the load still holds (a script's
    // global, the object's own script) would outlive the release below and
    // end later, among whatever is in place by then; it ends now instead.
    for (const FailureWork& end : ends)
    {
        if (members.count(end.object))
            end.work();
    }
    endingLoad = nullptr;
    endingNamedAsCarried = nullptr;
    // Newest first; an object whose count falls to 0 is deleted and releases
    // what it holds. Every object is still kept alive by us until its turn.
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        (*it)->Release();
    for (Object* object : joined)
        object->Release();
    return nullptr;
}

Object* File::ReadObject()
{
    if (HasFailed())
        return nullptr;
    BeginLoad();
    return EndLoad(ReadReference());
}

Object* File::ReadReference()
{
    uint8_t presence = ReadByte();
    if (failed || presence == kAbsent)
        return nullptr;
    uint32_t nameLength = ReadUInt32();
    if (failed || nameLength == 0 || nameLength > kMaxClassNameLength || !CanRead(nameLength))
    {
        failed = true;
        return nullptr;
    }
    char name[kMaxClassNameLength + 1] = {};
    Read(name, nameLength);
    if (presence == kCarriedLater || presence == kCarriedHere)
    {
        if (failed || std::memchr(name, 0, nameLength))
        {
            failed = true;
            return nullptr;
        }
        return ReadCarried(name, presence == kCarriedHere);
    }
    uint32_t id = ReadUInt32();
    // A name with a zero byte inside is no registered name.
    if (failed || std::memchr(name, 0, nameLength))
    {
        failed = true;
        return nullptr;
    }

    if (const auto at = objectAtPlace.find(id); at != objectAtPlace.end())
    {
        // A back reference must name the class the object was made as.
        if (!at->second || std::strcmp(at->second->GetClassName(), name) != 0)
        {
            failed = true;
            return nullptr;
        }
        return at->second;
    }

    if (depth >= kMaxNestingDepth)
    {
        failed = true;
        return nullptr;
    }
    Object* object = ClassRegistry::Create(name);
    if (!object)
    {
        failed = true;
        return nullptr;
    }
    KeepLoadedObject(object);
    ReadRecordInto(object, id);
    return object;
}

void File::ReadRecordInto(Object* object, uint32_t id)
{
    // Places taken without a header (TakeTablePlace) come after the ids
    // read so far, as the writer gave them.
    if (id > lastId)
        lastId = id;
    // The entry exists before the fields are read, so back references inside
    // them resolve to the object being loaded.
    AddTableEntry(id, object);
    ++depth;
    object->Load(*this);
    --depth;
}

Object* File::ReadCarried(const char* className, bool recordHere)
{
    const uint32_t holderPlace = ReadUInt32();
    const uint32_t position = ReadUInt32();
    const uint32_t id = recordHere ? ReadUInt32() : 0;
    const auto holder = objectAtPlace.find(holderPlace);
    // A record here takes a place no object has.
    if (failed || !carriedObjects || holder == objectAtPlace.end() || !holder->second ||
        (recordHere && objectAtPlace.count(id) != 0))
    {
        failed = true;
        return nullptr;
    }
    const std::pair<const Object*, uint32_t> key{holder->second, position};
    Object* object = carriedObjects->FindCarried(*holder->second, position);
    const auto standIn = standIns.find(key);
    if (!object && standIn != standIns.end())
        object = standIn->second;
    if (object && std::strcmp(object->GetClassName(), className) != 0)
    {
        failed = true;
        return nullptr;
    }
    if (!object)
    {
        // The holder carries it later: an object of its class stands in for
        // it until the holder takes it in the place of the one it hands over.
        object = ClassRegistry::Create(className);
        if (!object)
        {
            failed = true;
            return nullptr;
        }
        KeepLoadedObject(object);
        standIns.emplace(key, object);
    }
    else if (standIn == standIns.end())
    {
        if (!recordHere)
        {
            namedAsCarried.insert(object);
            return object;
        }
        // The object the holder carries reads its record here.
        JoinLoad(object);
    }
    if (!recordHere)
        return object;
    if (depth >= kMaxNestingDepth)
    {
        failed = true;
        return nullptr;
    }
    ReadRecordInto(object, id);
    return object;
}
} // namespace Core
