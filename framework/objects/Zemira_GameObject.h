#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "collision/Collision_Handle.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/objects/Zemira_CollisionData.h"
#include "framework/objects/Zemira_ManagedObjects.h"
#include "framework/objects/Zemira_NetObjectID.h"
#include "framework/objects/Zemira_ObjectName.h"
#include "framework/objects/Zemira_ZemComponentManager.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "network/Zemira_ZemNet.h"
#include "physics/Physics_MassProperties.h"
#include "render/scene/Engine_TransformationGroup.h"

class LuaScript;

namespace Collision2D
{
class CollisionEngine;
class DynamicObject;
class MainCollisionObject;
class TileMap;
} // namespace Collision2D

namespace Input
{
class Keyboard;
class Mouse;
} // namespace Input

namespace Physics2D
{
class Force;
class PhysicsEngine;
class RigidBody;
} // namespace Physics2D

namespace Zemira
{
class Layer;

// The base of every entity of the framework and of the game. An object keeps
// its 2D transform itself and pushes every change to its collision object (by
// collision handle), its rigid body (by 1-based body id) and the matrix of its
// scene node; a layer owns it, starts it, updates it once per frame and
// detaches it when it is removed.
//
// The virtual operations keep one order for every derived class of the
// framework and of the game (after Core::Object's eight): Destroy, Reserved1,
// NetworkSave, NetworkLoad, Reserved2, NetworkSyncSend, NetworkSyncReceive,
// OnStart, OnEnd, UpdateInternal, Update, CreateComponentManager, Detach,
// PostUpdate, PrePhysicsUpdate, Reserved3, ApplyAppearance, Reserved4.
class GameObject : public Core::Object
{
public:
    // A new scene node and the next id.
    GameObject();
    // A copy with the next id: the transform, life, look and flags of the
    // source, its collision object and rigid body copied at this position
    // with this object as owner, no layer, mounts or network identity.
    GameObject(const GameObject& source);
    GameObject& operator=(const GameObject&) = delete;
    // Detaches (once), then releases the node and the identities.
    ~GameObject() override;

    void* GetScriptEngine() override;
    void PushToLua(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::GameObject"; }
    uint32_t GetSize() const override { return sizeof(GameObject); }

    // Asks the layer to remove the object at its next update (once).
    virtual void Destroy();
    virtual void Reserved1() {}
    virtual void NetworkSave(Core::File& file);
    virtual void NetworkLoad(Core::File& file);
    virtual bool Reserved2() { return true; }
    virtual void NetworkSyncSend(Core::File& file);
    virtual void NetworkSyncReceive(Core::File& file);
    // Script hooks: the layer calls OnStart when it takes the object and
    // OnEnd when it lets it go; Update is where derived classes put their
    // per-frame logic.
    virtual void OnStart();
    virtual void OnEnd();
    // Ageing and expiry, Update and ApplyAppearance; a copy of another
    // peer's object is smoothed towards its last received pose instead.
    virtual void UpdateInternal(float dt);
    virtual void Update(float dt);
    // Makes the component manager; whether this peer hosts the session.
    virtual bool CreateComponentManager();
    // Leaves the world (once): no layer, mounts let go, collision object,
    // rigid body, script and managed objects freed.
    virtual void Detach();
    virtual void PostUpdate(float) {}
    virtual void PrePhysicsUpdate(float) {}
    virtual void Reserved3(float) {}
    // Drawable classes copy opacity and colour into their node here.
    virtual void ApplyAppearance(float) {}
    virtual void Reserved4() {}

    // The object's script: a file under the game's scripts folder, run by
    // RunScript, whose global functions are the object's hooks (see the
    // hook operations above and Zemira_GameObjectScript.cpp). The enabled
    // flag lets the script take part in OnStart, Update and OnEnd; it comes
    // with a loaded or copied object (tests set it directly).
    //
    // RunScript makes the script when there is none, makes the object its
    // global "self", starts it (from an already compiled script of the same
    // file when there is one) and, unless skipConstructor is set, calls its
    // "Constructor".
    void RunScript(bool skipConstructor);
    void SetScriptFileName(const Core::String& fileName) { scriptFileName = fileName; }
    const Core::String& GetScriptFileName() const { return scriptFileName; }
    void SetScriptEnabled(bool on) { scriptEnabled = on ? 1 : 0; }
    bool IsScriptEnabled() const { return scriptEnabled != 0; }
    bool IsScriptConstructed() const { return scriptConstructed != 0; }
    bool IsScriptCloned() const { return scriptCloned != 0; }
    LuaScript* GetScript() const { return script; }
    LuaScript* GetSourceScript() const { return sourceScript; }
    // The object has a script whose chunk ran to its end.
    bool IsScriptRunning() const;
    // Held (by a counted reference) until the object detaches.
    void AddManagedObject(Core::Object* object, const Core::String& globalName);
    const ManagedObjects& GetManagedObjects() const { return managed; }
    // How many scripts' lists of handed-over objects hold this object (see
    // ManagedObjects): its record is written with its holder's, without an
    // object header.
    void NoteScriptHold(int change) { scriptHolds += change; }
    bool IsHeldByAScript() const { return scriptHolds > 0; }
    // The "Clone" words: a copy that got a script of its own takes "self"
    // and starts from the script it was copied from, without "Constructor".
    void StartCopiedScript();
    // An object a save game names in the place of one a "Constructor" handed
    // over, and which has no script yet, takes over the other's running
    // script (it becomes its "self") with its fields and what it handed over.
    void TakeOverScriptOf(GameObject& other);

    // The script part of the save record: the enabled flag, the file name,
    // the cloned and constructed flags, then (when ScriptResumesOnLoad, and
    // the script runs) the managed objects' records and the hook "Save".
    // Reading it takes the four fields back; ResumeScriptAfterLoad then
    // restarts the script (its "Constructor" runs) and reads the managed
    // objects' records; its hook "Load" follows (inside a save game once the
    // whole file is accepted, see ManagedObjects::ResumeAfterLoad).
    void WriteScriptRecord(Core::File& file);
    // Whether a record with these script fields starts the script again
    // when it is read into this object (and so carries the managed objects'
    // records): the one rule both sides follow.
    bool ScriptResumesOnLoad(uint8_t enabled, const Core::String& fileName, uint8_t constructed) const;
    // Whether the object's save record carries the records of what its
    // script handed over.
    bool CarriesHandedOverRecords() const;
    void ReadScriptRecord(Core::File& file);
    void ResumeScriptAfterLoad(Core::File& file);

    // Object ids: one counter for every object made, restarted at each level.
    static void ResetIdCounter();
    static uint32_t GetIdCounter();
    static void SetIdCounter(uint32_t value);

    // Plain state. Every change of the name (records, scripts, game code)
    // comes here, so the layer's by-name index follows it.
    void SetName(const Core::String& newName) { name.Change(*this, newName); }
    const Core::String& GetName() const { return name.Get(); }
    // Where a layer's by-name index files the object; for that layer only.
    NameFiling& GetNameFiling() { return name.GetFiling(); }
    const NameFiling& GetNameFiling() const { return name.GetFiling(); }
    uint32_t GetID() const { return id; }
    Layer* GetLayer() const { return layer; }
    // Set by the layer that takes the object; cleared at detach.
    void SetLayer(Layer* owner) { layer = owner; }
    void SetLifeTime(float seconds) { lifeTime = seconds; }
    float GetLifeTime() const { return lifeTime; }
    float GetAge() const { return age; }
    void ResetAge() { age = 0.0f; }
    void SetOpacity(float value) { opacity = value; }
    float GetOpacity() const { return opacity; }
    void SetModulationColor(float r, float g, float b, float a) { color = Math::Vector4D(r, g, b, a); }
    void SetModulationColor(const Math::Vector4D& value) { color = value; }
    const Math::Vector4D& GetModulationColor() const { return color; }
    void SetModulationR(float value) { color.x = value; }
    void SetModulationG(float value) { color.y = value; }
    void SetModulationB(float value) { color.z = value; }
    float GetModulationR() const { return color.x; }
    float GetModulationG() const { return color.y; }
    float GetModulationB() const { return color.z; }
    bool IsDestroyed() const { return destroyed != 0; }
    bool IsDestroyRequested() const { return destroyRequested != 0; }
    bool IsDetached() const { return detached != 0; }
    // Destroyed or detached: out of every layer, for good.
    bool HasLeftTheWorld() const { return destroyed != 0 || detached != 0; }
    Collision2D::CollisionHandle GetCollisionId() const { return collisionHandle; }
    uint32_t GetPhysicsId() const { return physicsId; }
    // The engines the object's collision object and body live in: those of
    // the generation it took them in (see Zemira_EngineAccess.h), null once
    // they are gone.
    Collision2D::CollisionEngine* GetOwnCollisionEngine() const;
    Physics2D::PhysicsEngine* GetOwnPhysicsEngine() const;
    // Whether the object names a collision object or a body in engines that
    // are gone (a level's that ended, while a script kept the object): its
    // numbers name other objects' parts now, and it has none of its own.
    bool NamesPartsOfEnginesGone() const;
    // Whether the object was made while the engines of that generation were
    // in use (see Zemira_EngineAccess.h).
    bool WasMadeIn(uint32_t generation) const { return madeInGeneration == generation; }
    // The body moved to another engine of the same generation under a new
    // id (a save game's read hands its bodies to the file's physics world).
    void TakeBodyId(uint32_t id) { physicsId = id; }
    // The collision object moved to another slot of the same engine (a save
    // game's read seats what its scripts made where it would have gone).
    void TakeCollisionHandle(Collision2D::CollisionHandle handle) { collisionHandle = handle; }
    // Whether the object's parts are (or would be) in the engines of that
    // generation.
    bool TakesPartsIn(uint32_t generation) const { return engineGeneration == generation; }
    // The object takes parts of the engines in use that no other object
    // owns, under those numbers (0 for none), and stands where they do (its
    // body's pose, or its collision object's): an object the game keeps,
    // which no save carries, takes its parts back from a save once loaded.
    void RejoinEngines(Collision2D::CollisionHandle handle, uint32_t bodyId);
    const Core::Pointer<Engine::TransformationGroup>& GetSceneNode() const { return sceneNode; }
    const Core::Pointer<ZemComponentManager>& GetComponentManager() const { return componentManager; }
    // The "Constructor" run that made the object, if one did (see
    // ConstructorRuns).
    MadeInRun& GetMadeInRun() { return madeInRun; }
    const MadeInRun& GetMadeInRun() const { return madeInRun; }

    // Network identity.
    bool IsNetworkObject() const { return static_cast<bool>(networkId); }
    const Core::Pointer<NetObjectID>& GetNetworkId() const { return networkId; }
    void SetNetworkId(NetObjectID* identity) { networkId = identity; }
    // Networked, and this peer does not host the session.
    bool IsRemoteCopy() const;
    // The owner becomes the player (the local player when none is given);
    // false for an object without network identity.
    bool ChangeNetworkOwner(ZemPlayer* player = nullptr);
    // The input of the player owning this networked object when this peer
    // hosts the session; the application's own devices otherwise.
    Input::Keyboard* GetNetworkKeyboard() const;
    Input::Mouse* GetNetworkMouse() const;
    const Core::String& GetNetworkTypeName() const { return networkTypeName; }
    void SetNetworkTypeName(const Core::String& value) { networkTypeName = value; }
    Core::File* GetNetworkFile() const { return networkFile; }
    void SetNetworkFile(Core::File* file) { networkFile = file; }
    const Math::Point2D& GetLastReceivedPosition() const { return lastReceivedPosition; }
    void SetLastReceivedPosition(const Math::Point2D& value) { lastReceivedPosition = value; }
    float GetLastReceivedAngle() const { return lastReceivedAngle; }
    void SetLastReceivedAngle(float value) { lastReceivedAngle = value; }

    // Transform. Each setter stores the value and pushes it to the collision
    // object, the rigid body, the mounted objects and the node matrix as its
    // comment says.
    void SetPosition(const Math::Point2D& point) { MoveTo(point, false); }
    void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    void SetPositionX(float x) { SetPosition(Math::Point2D(x, position.y)); }
    void SetPositionY(float y) { SetPosition(Math::Point2D(position.x, y)); }
    // As SetPosition, but the collision object takes it as its position of
    // the previous step (it does not sweep from the old place).
    void SetOldPosition(const Math::Point2D& point) { MoveTo(point, true); }
    void SetRotationAngle(float degrees) { TurnTo(degrees, false); }
    // As SetRotationAngle, the collision object taking it as the previous
    // step's orientation.
    void SetOldRotationAngle(float degrees) { TurnTo(degrees, true); }
    // Keep the other component of the direction (cos a, sin a).
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    // Node matrix only.
    void SetScale(float x, float y);
    // Collision centre, the body's centre of mass, node matrix.
    void SetCenter(const Math::Point2D& point);
    // Taken by the node at its next rebuild.
    void SetZOrder(float value) { zOrder = value; }

    float GetPositionX() const { return position.x; }
    float GetPositionY() const { return position.y; }
    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetPositionRef() const { return position; }
    const Math::Point2D& GetCenter() const { return center; }
    float GetRotationAngle() const { return rotationAngle; }
    float GetZOrder() const { return zOrder; }
    void GetScale(float& x, float& y) const
    {
        x = scaleX;
        y = scaleY;
    }
    // (cos a, sin a) of the rotation angle.
    Math::Vector2D GetDirection() const;

    // The node's visible flag, set on the whole subtree.
    void SetVisible(bool visible);
    bool GetVisible() const;

    // Writes the node's local matrix: T(p - c, z) T(c) Rz(a) T(-c) S, so the
    // artwork point at the centre lands on the position and the object
    // scales and turns about it. Nothing while the transform is disabled.
    void UpdateTransform();
    void SetTransformEnabled(bool on) { transformEnabled = on ? 1 : 0; }
    bool IsTransformEnabled() const { return transformEnabled != 0; }

    // Mounted objects follow this one's moves and turns. False, and nothing
    // linked, for null, this object itself, one that carries this one, and
    // when either side has left the world. An object rides on one support,
    // listed once: mounting it takes it from an earlier support's list, and
    // mounting one that already rides here changes nothing (true: it rides
    // here).
    bool Mount(GameObject* object);
    void UnMount(GameObject* object);
    // Takes the object out of every mount link, on both sides (a save
    // record read into the object gives it the links the file names).
    void LetGoOfMountLinks();
    // Removes its collision object and body from its engines.
    void LetGoOfEngineParts();
    GameObject* GetMountSupport() const { return mountSupport; }
    const std::vector<GameObject*>& GetMounts() const { return mounts; }

    // Collision. The descriptor's owner becomes this object and it enters
    // the collision engine at this position; a previous collision object is
    // not removed. A descriptor the engine refuses is deleted, as is one
    // given to an object that has left the world.
    void AddCollision(Collision2D::MainCollisionObject* descriptor, uint8_t collisionLayer);
    void RemoveCollision();
    CollisionData GetCollisionData() const;
    Collision2D::DynamicObject* GetCollisionObject() const;
    Collision2D::TileMap* GetTileMapCollisionObject() const;
    // Any of the five current result counts is not 0.
    bool ObjectInCollision() const;

    // Physics. A body moves the object through OnRigidBodyMoved after every
    // integration and corrects its previous-step state through
    // OnRigidBodyCollided after the post-collision solve. False for a second
    // body and for an object that has left the world.
    bool AddPhysicalProperties(const Physics2D::MassProperties& massProperties, int32_t solverKind);
    bool RemovePhysicalProperties();
    static void OnRigidBodyMoved(Physics2D::RigidBody* body, void* object);
    static void OnRigidBodyCollided(Physics2D::RigidBody* body, void* object);
    static void RebindRigidBodyCallbacks(const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies);
    bool SetVelocity(const Math::Vector2D& velocity);
    bool GetVelocity(Math::Vector2D& velocity) const;
    bool SetAngularVelocity(float degreesPerSecond);
    // The velocity's direction kept, its length set; a body at rest stays.
    bool SetSpeed(float speed);
    // The speed kept, the direction set.
    bool SetVelocityDirection(const Math::Vector2D& direction);
    bool AddForce(const Core::Pointer<Physics2D::Force>& force);

protected:
    // The hook "OnClone" with the source object, for the copy constructors
    // of the derived classes, each of which states when it runs it.
    void CallOnCloneHook(const GameObject& source) const;
    // The hooks of the network records, each under its own guard.
    void CallNetworkHook(const char* name, bool enabled, bool constructed);

    // Moves this object (and, recursively, its mounts) with its support: a
    // turn by angleChange about the pivot, then a shift by the offset.
    void MoveWithSupport(const Math::Point2D& pivot, const Math::Vector2D& offset, float angleChange);

private:
    // The position (orientation) setters; the collision object takes the
    // value as its current or its previous step's.
    void MoveTo(const Math::Point2D& point, bool asOldPosition);
    // An object that holds no collision object or body takes the engines in
    // use as its own before it takes one.
    void AdoptCurrentEngines();
    void TurnTo(float degrees, bool asOldOrientation);
    void MoveMounts(const Math::Point2D& pivot, const Math::Vector2D& offset, float angleChange);
    // While a save game's read collects what its scripts do to the running
    // game (see ReadTakeBacks): an object of the running game notes its mount
    // links before the first change, and they come back as the read ends.
    void KeepMountLinksOfTheRunningGame();
    void RestoreMountLinks(GameObject* support, const std::vector<Core::Pointer<GameObject>>& riders);
    void SmoothTowardsReceivedPose(float dt);
    // A save record read into an object that already lives (one a script
    // made) takes the place of what the object had: it leaves its mount
    // links on both sides and lets go of a collision object and a body the
    // record does not name.
    void GiveUpWhatTheRecordReplaces(Collision2D::CollisionHandle newHandle, uint32_t newPhysicsId);
    // A failed load drops the plain links the object read (mounts, support,
    // layer) without reaching the objects they name: those may be gone
    // already.
    void ForgetLoadedLinks(const Core::File& file, const std::vector<GameObject*>& readMounts,
                           GameObject* readSupport, const Layer* readLayer);
    // After the whole load went well: a mount link that the record names
    // and the other side's record left out (the writer leaves a link to the
    // record written later) is taken up by the other side (every object of
    // a load refused after all ends, and lets go of it then).
    void CompleteLinksNamedOnOneSide(const Core::File& file);
    // Completes each link of this object's record that the other side
    // leaves out, where `takesTheLink` says the other side may take it.
    void CompleteLinksWith(const std::function<bool(const GameObject*)>& takesTheLink);
    // A failed load ends the object whatever its record said: it leaves the
    // world (if it had not) and lets go of its script and what the script
    // handed over, which may have started again as the record was read.
    void EndAfterFailedLoad();
    void CallDestroyHook();
    // The beginning both network records share.
    void WriteNetworkPose(Core::File& file) const;
    // The player owning this networked object, when this peer hosts the session.
    ZemPlayer* GetNetworkOwner() const;

    static uint32_t idCounter;

    ManagedObjects managed{this};
    int32_t scriptHolds = 0;
    uint8_t scriptCloned = 0;
    LuaScript* sourceScript = nullptr;
    LuaScript* script = nullptr;
    Core::String scriptFileName;
    uint8_t scriptEnabled = 0;
    uint8_t scriptConstructed = 0;
    Core::File* networkFile = nullptr;
    Core::Pointer<Engine::TransformationGroup> sceneNode;
    Core::Pointer<ZemComponentManager> componentManager;
    Math::Point2D position;
    Math::Point2D center;
    float rotationAngle = 0.0f;
    Core::Pointer<NetObjectID> networkId;
    std::vector<GameObject*> mounts;
    GameObject* mountSupport = nullptr;
    Layer* layer = nullptr;
    ObjectName name;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float opacity = 1.0f;
    Math::Vector4D color{1.0f, 1.0f, 1.0f, 1.0f};
    float lifeTime = 0.0f;
    float age = 0.0f;
    float zOrder = 0.0f;
    uint32_t id = 0;
    uint32_t madeInGeneration = 0;
    uint32_t engineGeneration = 0;
    Collision2D::CollisionHandle collisionHandle = 0;
    uint32_t physicsId = 0;
    uint8_t destroyed = 0;
    uint8_t destroyRequested = 0;
    uint8_t transformEnabled = 1;
    uint8_t detached = 0;
    Math::Point2D lastReceivedPosition;
    float lastReceivedAngle = 0.0f;
    uint8_t snapPending = 0;
    Core::String networkTypeName{"0"};
    MadeInRun madeInRun;
    // Its script ran a "Constructor" (it may have a last run).
    bool ranAConstructor = false;
};

// Writes an object reference (null allowed) through the stream's object
// writer; returns the stream, so that writes chain.
Core::File& WriteObjectToFile(Core::File& file, Core::Object* object);
// A u32 count, then that many references to game objects, none of them null
// (the stream fails otherwise, and on a count beyond what it holds).
void ReadGameObjectList(Core::File& file, std::vector<GameObject*>& list);
// Whether every mount link of the objects joins two of them (or one of them
// and an object `keptElsewhere` accepts: whatever keeps it ends the link
// with it), and each side of every link names the other: a link to an
// object outside the list, or named from one side only, would outlive the
// object it points to.
bool AreMountLinksWhole(const std::vector<GameObject*>& objects,
                        const std::function<bool(const GameObject*)>& keptElsewhere = nullptr);
} // namespace Zemira
