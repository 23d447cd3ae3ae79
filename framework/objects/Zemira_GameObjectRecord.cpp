// A game object's part of a save game: transform, mounts, layer, name, look,
// life, ids and flags, then the script part. The whole record is read before
// any of it is taken, so a record cut short changes nothing; the object is
// thrown away with the rest of the load then.
#include <algorithm>
#include <unordered_set>

#include "collision/Collision_Engine.h"
#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_ReadRecordParts.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Zemira
{
namespace
{
// The rounds in which the objects of a load take their links once it ends.
constexpr uint32_t kLetGoOfLinks = 0;
constexpr uint32_t kTakeTheRecordsLinks = 1;
constexpr uint32_t kCompleteLinks = 2;

// Whether `object` is among the mounts of `start`'s mounts, at any depth.
bool CarriesThroughMounts(const std::vector<GameObject*>& start, const GameObject* object)
{
    std::unordered_set<const GameObject*> seen;
    std::vector<const GameObject*> open(start.begin(), start.end());
    while (!open.empty())
    {
        const GameObject* next = open.back();
        open.pop_back();
        if (next == object)
            return true;
        if (seen.insert(next).second)
            open.insert(open.end(), next->GetMounts().begin(), next->GetMounts().end());
    }
    return false;
}

// Whether each side of every mount link of the object names the other: each
// object it carries rides on it, and its support carries it.
bool NamesBothSidesOfItsLinks(const GameObject* object)
{
    for (const GameObject* mounted : object->GetMounts())
    {
        if (mounted->GetMountSupport() != object)
            return false;
    }
    const GameObject* support = object->GetMountSupport();
    return !support || std::find(support->GetMounts().begin(), support->GetMounts().end(), object) !=
                           support->GetMounts().end();
}

// Whether a mount link to `other` is written from this side. An object a
// script handed over to its holder, which no layer holds and which is not
// written yet, is written later, as a record its holder's carries, without
// an object header. Once its holder has its place in the file, a reference
// names it by its holder ("carried later"). Before that, a reference here
// would write it once more, as an object of its own that the reader makes
// apart from the one the script makes again. So the link is left to the
// other object's record, which names this one, and the reader completes it
// from there (CompleteLinksNamedOnOneSide).
bool WritesLinkTo(const Core::File& file, const GameObject* other)
{
    return other->GetLayer() || !other->IsHeldByAScript() || file.HasTablePlace(other) ||
           file.WritesAsCarried(other);
}

// Whether something besides the load holds each object the object's mount
// links name (a layer, a script's list): one only such a plain link named
// would stay behind, held by nothing, once the load ends.
bool AreItsLinksHeld(const Core::File& file, const GameObject* object)
{
    const GameObject* support = object->GetMountSupport();
    return (!support || file.IsHeldBeyondTheLoad(support)) &&
           std::all_of(object->GetMounts().begin(), object->GetMounts().end(),
                       [&file](const GameObject* mounted) { return file.IsHeldBeyondTheLoad(mounted); });
}

// Whether every mount link of the objects joins two of them, or one of them
// and an object `keptElsewhere` accepts (whether or not both sides name it
// yet).
bool AreMountLinksAmong(const std::vector<GameObject*>& objects,
                        const std::function<bool(const GameObject*)>& keptElsewhere)
{
    const std::unordered_set<const GameObject*> members(objects.begin(), objects.end());
    auto kept = [&](const GameObject* other)
    { return members.count(other) || (keptElsewhere && keptElsewhere(other)); };
    for (const GameObject* object : objects)
    {
        for (const GameObject* mounted : object->GetMounts())
        {
            if (!kept(mounted))
                return false;
        }
        if (object->GetMountSupport() && !kept(object->GetMountSupport()))
            return false;
    }
    return true;
}

// Whether the list names an object more than once.
bool NamesAnObjectTwice(const std::vector<GameObject*>& list)
{
    std::unordered_set<const GameObject*> seen;
    for (const GameObject* entry : list)
    {
        if (!seen.insert(entry).second)
            return true;
    }
    return false;
}

// Whether `object` is `support` or one of the supports below it.
bool RidesOn(const GameObject* support, const GameObject* object)
{
    std::unordered_set<const GameObject*> seen;
    for (const GameObject* carrier = support; carrier && seen.insert(carrier).second;
         carrier = carrier->GetMountSupport())
    {
        if (carrier == object)
            return true;
    }
    return false;
}
} // namespace

Core::File& WriteObjectToFile(Core::File& file, Core::Object* object)
{
    file.WriteObject(object);
    return file;
}

void ReadGameObjectList(Core::File& file, std::vector<GameObject*>& list)
{
    const uint32_t count = file.ReadUInt32();
    // Every reference takes at least its presence byte.
    if (file.HasFailed() || !file.CanRead(count))
        return;
    list.assign(count, nullptr);
    for (GameObject*& entry : list)
    {
        entry = file.ReadObjectAs<GameObject>();
        if (!entry)
        {
            file.SetFailed();
            return;
        }
    }
}

void GameObject::Save(Core::File& file)
{
    position.Write(file);
    center.Write(file);
    file.WriteFloat(rotationAngle);
    std::vector<GameObject*> writtenMounts;
    for (GameObject* mounted : mounts)
    {
        if (WritesLinkTo(file, mounted))
            writtenMounts.push_back(mounted);
    }
    file.WriteUInt32(static_cast<uint32_t>(writtenMounts.size()));
    for (GameObject* mounted : writtenMounts)
        WriteObjectToFile(file, mounted);
    WriteObjectToFile(file, mountSupport && WritesLinkTo(file, mountSupport) ? mountSupport : nullptr);
    WriteObjectToFile(file, layer);
    Core::WriteCoreString(file, GetName());
    file.WriteFloat(scaleX);
    file.WriteFloat(scaleY);
    file.WriteFloat(opacity);
    Math::WriteVector4D(file, color);
    file.WriteBool(GetVisible());
    file.WriteFloat(lifeTime);
    file.WriteFloat(age);
    file.WriteFloat(zOrder);
    file.WriteUInt32(id);
    // Parts in engines that are gone are none: their numbers name other
    // objects' parts.
    file.WriteUInt32(GetOwnCollisionEngine() ? collisionHandle : 0);
    file.WriteUInt32(GetOwnPhysicsEngine() ? physicsId : 0);
    for (uint8_t flag : {destroyed, destroyRequested, transformEnabled, detached})
        file.WriteByte(flag);
    WriteScriptRecord(file);
}

void GameObject::Load(Core::File& file)
{
    // A load that fails ends the object at once, in the engines it was read
    // into: its script (which holds the object) and whatever holds it may
    // keep it past the load.
    file.EndIfLoadFails(this, [this] { EndAfterFailedLoad(); });
    Math::Point2D newPosition, newCenter;
    newPosition.Read(file);
    newCenter.Read(file);
    const float newAngle = file.ReadFloat();
    std::vector<GameObject*> newMounts;
    ReadGameObjectList(file, newMounts);
    GameObject* newSupport = file.ReadObjectAs<GameObject>();
    Layer* newLayer = file.ReadObjectAs<Layer>();
    Core::String newName = GetName();
    Core::ReadCoreString(file, newName);
    const float newScaleX = file.ReadFloat();
    const float newScaleY = file.ReadFloat();
    const float newOpacity = file.ReadFloat();
    Math::Vector4D newColor;
    Math::ReadVector4D(file, newColor);
    const bool visible = file.ReadBool();
    const float newLifeTime = file.ReadFloat();
    const float newAge = file.ReadFloat();
    const float newZOrder = file.ReadFloat();
    const uint32_t newId = file.ReadUInt32();
    const uint32_t newHandle = file.ReadUInt32();
    const uint32_t newPhysicsId = file.ReadUInt32();
    uint8_t flags[4];
    for (uint8_t& flag : flags)
        flag = file.ReadByte();
    if (file.HasFailed())
        return;
    // Detaching lets go of the collision object, the body and the mount
    // links; a detached object never lets go of them again, so one that
    // names them would leave them behind, naming it after it is gone.
    if (flags[3] && (newHandle != 0 || newPhysicsId != 0 || !newMounts.empty() || newSupport))
    {
        file.SetFailed();
        return;
    }
    // An object ends by detaching, and only so (see Detach): one whose
    // record says it ended but never detached would leave its layer at the
    // load with its collision object and body still in the engines, owned
    // by an object no level holds, until its layer let go of it.
    if ((flags[0] != 0) != (flags[3] != 0))
    {
        file.SetFailed();
        return;
    }
    // Moving an object moves its mounts, and theirs: a mount list that leads
    // back to the object itself (directly or through the objects read before
    // it) would move it without end. The same holds for its supports.
    if (RidesOn(newSupport, this) || CarriesThroughMounts(newMounts, this))
    {
        file.SetFailed();
        return;
    }
    // A support lists a rider once (Mount never lists it twice): a second
    // entry would move it twice, and stay behind when the rider is unmounted.
    if (NamesAnObjectTwice(newMounts))
    {
        file.SetFailed();
        return;
    }

    // A record of an object that ended makes this one end as it did (its
    // script, what the script handed over, its links), if it has not.
    if (flags[3])
    {
        if (layer)
            layer->LetGoOfEnded(this);
        Detach();
    }
    GiveUpWhatTheRecordReplaces(newHandle, newPhysicsId);
    position = newPosition;
    center = newCenter;
    rotationAngle = newAngle;
    mounts = std::move(newMounts);
    mountSupport = newSupport;
    // Refiled in the layer the object is in now, if any, before it takes
    // the one the record names.
    SetName(newName);
    layer = newLayer;
    scaleX = newScaleX;
    scaleY = newScaleY;
    opacity = newOpacity;
    color = newColor;
    lifeTime = newLifeTime;
    age = newAge;
    zOrder = newZOrder;
    id = newId;
    collisionHandle = newHandle;
    physicsId = newPhysicsId;
    ReadRecordParts::Note(collisionHandle, physicsId);
    destroyed = flags[0];
    destroyRequested = flags[1];
    transformEnabled = flags[2];
    detached = flags[3];
    // Nothing answers for the links until the whole load is checked: a load
    // that fails makes the object forget the links it read. One that goes
    // well gives every object the links its record names, whatever the
    // scripts that ran as the file was read linked meanwhile: every object
    // of the load lets go of its links, then takes its record's, then what
    // one side left to the other is completed; then each side of every link
    // must name the other, no object may ride on itself, and none that a
    // holder keeps may name a layer.
    file.ForgetLinkIfLoadFails(
        this, [this, &file, readMounts = mounts, readSupport = mountSupport, readLayer = layer]
        { ForgetLoadedLinks(file, readMounts, readSupport, readLayer); });
    file.CompleteWhenLoadEnds(
        this, [this] { LetGoOfMountLinks(); }, kLetGoOfLinks);
    file.CompleteWhenLoadEnds(
        this,
        [this, readMounts = mounts, readSupport = mountSupport]
        {
            mounts = readMounts;
            mountSupport = readSupport;
        },
        kTakeTheRecordsLinks);
    file.CompleteWhenLoadEnds(
        this, [this, &file] { CompleteLinksNamedOnOneSide(file); }, kCompleteLinks);
    file.CheckWhenLoadEnds(this,
                           [this, &file]
                           {
                               // A handed-over object is its holder's alone, no layer's.
                               return NamesBothSidesOfItsLinks(this) && AreItsLinksHeld(file, this) &&
                                      !RidesOn(mountSupport, this) && !CarriesThroughMounts(mounts, this) &&
                                      !(layer && IsHeldByAScript());
                           });

    ReadScriptRecord(file);
    if (file.HasFailed())
        return;
    SetVisible(visible);
    ResumeScriptAfterLoad(file);
}

void GameObject::LetGoOfMountLinks()
{
    // On both sides: nothing may name the object as its rider or its
    // support once the object names another.
    KeepMountLinksOfTheRunningGame();
    if (mountSupport && mountSupport != this)
        mountSupport->KeepMountLinksOfTheRunningGame();
    for (GameObject* mounted : mounts)
        mounted->KeepMountLinksOfTheRunningGame();
    for (GameObject* mounted : mounts)
    {
        if (mounted->mountSupport == this)
            mounted->mountSupport = nullptr;
    }
    mounts.clear();
    if (mountSupport && mountSupport != this)
        std::erase(mountSupport->mounts, this);
    mountSupport = nullptr;
}

void GameObject::LetGoOfEngineParts()
{
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine(); collision && collisionHandle != 0)
        collision->RemoveCollision(collisionHandle);
    collisionHandle = 0;
    if (Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine(); physics && physicsId != 0)
        physics->RemoveRigidBody(physicsId);
    physicsId = 0;
}

void GameObject::GiveUpWhatTheRecordReplaces(Collision2D::CollisionHandle newHandle, uint32_t newPhysicsId)
{
    LetGoOfMountLinks();
    // The object's end lets go of the collision object and the body the
    // record names, so those it held until now go here. The record's
    // numbers name parts of the engines in use (while a save game is read,
    // its bodies are those of the file's physics world, read last): a part
    // the object holds in other engines, or under another number, goes.
    const bool sameEngines = engineGeneration == CurrentEngineGeneration();
    const Game* game = Game::GetInstance();
    const bool bodiesInUse = sameEngines && !(game && game->IsReadingSaveGame());
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine();
        collision && collisionHandle != 0 && (!sameEngines || collisionHandle != newHandle))
        collision->RemoveCollision(collisionHandle);
    if (Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
        physics && physicsId != 0 && (!bodiesInUse || physicsId != newPhysicsId))
        physics->RemoveRigidBody(physicsId);
    engineGeneration = CurrentEngineGeneration();
}

void GameObject::ForgetLoadedLinks(const Core::File& file, const std::vector<GameObject*>& readMounts,
                                   GameObject* readSupport, const Layer* readLayer)
{
    // Only what the record gave, and without reaching the objects of the
    // load it names: links a script made meanwhile name the object back, and
    // its end takes them with it. An object the file named as carried by
    // its holder, which read no record of the load, lives on: it lets go of
    // the side of the link that ending the load completed.
    auto carriedOnly = [&file](const GameObject* other)
    { return file.WasNamedAsCarried(other) && !file.IsOfTheEndingLoad(other); };
    for (GameObject* read : readMounts)
    {
        const auto entry = std::find(mounts.begin(), mounts.end(), read);
        if (entry != mounts.end())
            mounts.erase(entry);
        if (carriedOnly(read) && read->mountSupport == this)
            read->mountSupport = nullptr;
    }
    if (readSupport && carriedOnly(readSupport))
        std::erase(readSupport->mounts, this);
    if (mountSupport == readSupport)
        mountSupport = nullptr;
    if (layer == readLayer)
        layer = nullptr;
}

void GameObject::CompleteLinksNamedOnOneSide(const Core::File& file)
{
    if (detached)
        return;
    // An object the file named as carried by its holder, which read no
    // record (its holder's "Constructor" made it, and the file does not
    // carry its record): this record's side stands for both.
    auto carriedOnly = [&file](const GameObject* other)
    { return !other->detached && file.WasNamedAsCarried(other) && !file.IsOfTheEndingLoad(other); };
    CompleteLinksWith(carriedOnly);
    // Otherwise only what the writer leaves out (WritesLinkTo): a link to
    // this object, which no layer holds, at the side whose record came
    // first, when this one had no place in the file yet. Any other link that
    // one side alone names stays so, and the load is refused.
    // Most objects are in a layer: they go before the table is searched.
    if (layer)
        return;
    const uint32_t place = file.GetTablePlace(this);
    if (place == 0)
        return;
    // An object that left the world takes no link (it would never let go).
    auto leftItOut = [&file, place](const GameObject* other)
    { return !other->detached && file.IsOfTheEndingLoad(other) && file.GetTablePlace(other) < place; };
    CompleteLinksWith(leftItOut);
}

void GameObject::CompleteLinksWith(const std::function<bool(const GameObject*)>& takesTheLink)
{
    if (mountSupport && mountSupport != this && takesTheLink(mountSupport) &&
        std::find(mountSupport->mounts.begin(), mountSupport->mounts.end(), this) ==
            mountSupport->mounts.end())
        mountSupport->mounts.push_back(this);
    for (GameObject* mounted : mounts)
    {
        // Never a support of its own supports: moving it would move it again.
        if (!mounted->mountSupport && mounted != this && takesTheLink(mounted) && !RidesOn(this, mounted))
            mounted->mountSupport = this;
    }
}

void GameObject::EndAfterFailedLoad()
{
    Detach();
    // An object whose record said it had ended has left the world already,
    // but its script may have started again as the record was read.
    ScriptCalls::Release(script);
    ManagedObjects released = std::move(managed);
    released.EndAll();
}

bool AreMountLinksWhole(const std::vector<GameObject*>& objects,
                        const std::function<bool(const GameObject*)>& keptElsewhere)
{
    // Each side of a link names the other, so that whichever goes first
    // takes the link with it.
    return AreMountLinksAmong(objects, keptElsewhere) &&
           std::all_of(objects.begin(), objects.end(),
                       [](const GameObject* object) { return NamesBothSidesOfItsLinks(object); });
}

} // namespace Zemira
