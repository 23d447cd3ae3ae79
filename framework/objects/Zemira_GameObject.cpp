#include "framework/objects/Zemira_GameObject.h"

#include <cmath>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/saves/Zemira_ReadCopies.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "script/Lua_ScriptEngine.h"

namespace Zemira
{
uint32_t GameObject::idCounter = 0;

GameObject::GameObject()
    : sceneNode(new (__FILE__, __LINE__) Engine::TransformationGroup()), id(idCounter++),
      madeInGeneration(CurrentEngineGeneration()), engineGeneration(madeInGeneration)
{
    ConstructorRuns::NoteMade(*this);
}

GameObject::GameObject(const GameObject& source)
    : Core::Object(source), sceneNode(new (__FILE__, __LINE__) Engine::TransformationGroup()),
      position(source.position), center(source.center), rotationAngle(source.rotationAngle),
      name(source.name), scaleX(source.scaleX), scaleY(source.scaleY), opacity(source.opacity),
      color(source.color), lifeTime(source.lifeTime), age(source.age), zOrder(source.zOrder), id(idCounter++),
      madeInGeneration(CurrentEngineGeneration()), engineGeneration(madeInGeneration),
      destroyed(source.destroyed), destroyRequested(source.destroyRequested),
      transformEnabled(source.transformEnabled), detached(source.detached)
{
    sceneNode->SetVisible(source.GetVisible(), true);
    // The copy's parts go into the engines in use, from those of the source
    // (another's while a script copies an object of the running game as a
    // save game is read).
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    if (Collision2D::CollisionEngine* from = source.GetOwnCollisionEngine(); collision && from)
    {
        collisionHandle = collision->CloneCollisionFrom(*from, source.collisionHandle, position, this);
        // Its shapes come from the collision assets of the engines in use.
        Collision2D::DynamicObject* shape = from != collision ? GetCollisionObject() : nullptr;
        if (shape && shape->GetCollisionActor())
            shape->SetCollisionActor(CurrentAssetLike(shape->GetCollisionActor(), source.engineGeneration),
                                     shape->GetCurrentAnimationIndex(), shape->GetCurrentFrameIndex());
    }
    Physics2D::PhysicsEngine* physics = CurrentPhysicsEngine();
    if (Physics2D::PhysicsEngine* from = source.GetOwnPhysicsEngine(); physics && from)
    {
        // As a save game is read, the body of an object of the file is in
        // the file's physics world, read after the level: the copy takes a
        // copy of it once that is read (the engine standing in meanwhile may
        // hold another object's body under its number). So does a copy of a
        // copy that awaits that body.
        const Physics2D::RigidBody* body = from->GetRigidBody(source.physicsId);
        uint32_t awaitedBody = 0;
        if (ReadCopies::IsCollecting() && from == physics)
        {
            if (source.physicsId == 0)
                awaitedBody = ReadCopies::AwaitedBodyOf(source);
            else if (!body || body->GetData() != &source)
                awaitedBody = source.physicsId;
        }
        if (awaitedBody == 0)
            physicsId = physics->CloneRigidBodyFrom(*from, source.physicsId, this);
        ReadCopies::NoteCopy(*this, source, awaitedBody);
    }
    else
    {
        ReadCopies::NoteCopy(*this, source, 0);
    }
    // The script state travels as flags and the file name; the copy starts
    // its script from the source's compiled one when it runs it.
    scriptEnabled = source.scriptEnabled;
    scriptConstructed = source.scriptConstructed;
    scriptFileName = source.scriptFileName;
    sourceScript = source.script;
    if (source.scriptEnabled && source.script)
    {
        scriptCloned = 1;
        script = CreateScript();
        if (script)
            script->AddReference();
        managed.CloneFrom(source.managed, script);
    }
    ConstructorRuns::NoteMade(*this);
}

GameObject::~GameObject()
{
    if (ranAConstructor)
        ConstructorRuns::HolderEnds(this);
    ReadCopies::Forget(*this);
    Detach();
    // A script run again after the object detached.
    ScriptCalls::Release(script);
}

Collision2D::CollisionEngine* GameObject::GetOwnCollisionEngine() const
{
    return CollisionEngineOf(engineGeneration);
}

Physics2D::PhysicsEngine* GameObject::GetOwnPhysicsEngine() const
{
    return PhysicsEngineOf(engineGeneration);
}

void GameObject::RejoinEngines(Collision2D::CollisionHandle handle, uint32_t bodyId)
{
    collisionHandle = handle;
    physicsId = bodyId;
    engineGeneration = CurrentEngineGeneration();
    // It stands where its parts stood when saved (its body moves it there at
    // the next step anyway); the parts stay as the file has them.
    const Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine();
    if (const Physics2D::RigidBody* body = physics ? physics->GetRigidBody(physicsId) : nullptr)
    {
        position = body->GetPosition();
        rotationAngle = body->GetOrientation();
    }
    else if (const Collision2D::DynamicObject* shape = GetCollisionObject())
    {
        position = shape->GetPosition();
        rotationAngle = shape->GetOrientation();
    }
    UpdateTransform();
}

void GameObject::AdoptCurrentEngines()
{
    if (collisionHandle == 0 && physicsId == 0)
        engineGeneration = CurrentEngineGeneration();
}

void* GameObject::GetScriptEngine()
{
    return script;
}

void GameObject::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "GameObject");
}

Core::Object* GameObject::Clone() const
{
    return new (__FILE__, __LINE__) GameObject(*this);
}

void GameObject::ResetIdCounter()
{
    idCounter = 0;
}

uint32_t GameObject::GetIdCounter()
{
    return idCounter;
}

void GameObject::SetIdCounter(uint32_t value)
{
    idCounter = value;
}

bool GameObject::IsRemoteCopy() const
{
    ZemNet* network = CurrentNetwork();
    return networkId && network && !network->IsHost();
}

bool GameObject::ChangeNetworkOwner(ZemPlayer* player)
{
    if (!networkId)
        return false;
    if (!player)
    {
        ZemNet* network = CurrentNetwork();
        player = network ? network->GetLocalPlayer() : nullptr;
    }
    const uint32_t owner = player ? player->GetID() : 0;
    networkId = new (__FILE__, __LINE__) NetObjectID(owner, networkId->GetObjectID());
    return true;
}

ZemPlayer* GameObject::GetNetworkOwner() const
{
    ZemNet* network = CurrentNetwork();
    if (network && network->IsConnected() && network->IsHost() && networkId)
        return network->FindPlayerByID(networkId->GetOwnerID());
    return nullptr;
}

Input::Keyboard* GameObject::GetNetworkKeyboard() const
{
    ZemPlayer* owner = GetNetworkOwner();
    return owner ? owner->GetKeyboard() : Input::Keyboard::GetInstance();
}

Input::Mouse* GameObject::GetNetworkMouse() const
{
    ZemPlayer* owner = GetNetworkOwner();
    return owner ? owner->GetMouse() : Input::Mouse::GetInstance();
}

bool GameObject::CreateComponentManager()
{
    componentManager = new (__FILE__, __LINE__) ZemComponentManager();
    ZemNet* network = CurrentNetwork();
    return network && network->IsHost();
}

void GameObject::UpdateInternal(float dt)
{
    ZemNet* network = CurrentNetwork();
    if (network && network->IsConnected() && networkId && !network->IsHost())
    {
        SmoothTowardsReceivedPose(dt);
        return;
    }
    if (lifeTime > 0.0f)
    {
        age += dt;
        if (age > lifeTime)
        {
            Destroy();
            return;
        }
    }
    Update(dt);
    ApplyAppearance(dt);
}

void GameObject::SmoothTowardsReceivedPose(float dt)
{
    // Half the remaining way each frame; the angle moves along the plain
    // difference, without wrapping at 360.
    const Math::Vector2D distance = lastReceivedPosition - position;
    if (distance.GetLength() > 0.0f)
        position = position + distance * 0.5f;
    const float turn = lastReceivedAngle - rotationAngle;
    if (std::fabs(turn) > 0.0f)
        rotationAngle = rotationAngle + 0.5f * turn;
    // The pose is stored first, so the setters only push it to the engines
    // and the node: what rides on a copy follows the host's records of its
    // own, not the copy's smoothing.
    SetRotationAngle(rotationAngle);
    SetPosition(position);
    ApplyAppearance(dt);
}

void GameObject::Destroy()
{
    if (destroyed || destroyRequested)
        return;
    // Marked first, so that a hook destroying the object again does nothing.
    destroyRequested = 1;
    CallDestroyHook();
    if (layer)
        layer->RemoveGameObject(this);
}

void GameObject::Detach()
{
    if (detached)
        return;
    layer = nullptr;
    destroyed = 1;
    for (GameObject* mounted : mounts)
        mounted->mountSupport = nullptr;
    // The list goes too: a mounted object that has no support any more does
    // not take itself out of it when it goes, and a detached object that a
    // script still holds can be moved (or asked for its mounts).
    mounts.clear();
    // Every entry, not only the first: an object mounted twice must not stay
    // behind in the support's list once it is freed.
    if (mountSupport && mountSupport != this)
        std::erase(mountSupport->mounts, this);
    mountSupport = nullptr;
    if (Collision2D::CollisionEngine* collision = GetOwnCollisionEngine())
        collision->RemoveCollision(collisionHandle);
    collisionHandle = 0;
    if (Physics2D::PhysicsEngine* physics = GetOwnPhysicsEngine(); physics && physicsId != 0)
        physics->RemoveRigidBody(physicsId);
    physicsId = 0;
    ScriptCalls::Release(script);
    detached = 1;
    // Last: letting go of a managed object may end this very object (a
    // script can hand an object itself).
    ManagedObjects released = std::move(managed);
    released.EndAll();
}
} // namespace Zemira
