// The script words of game objects: the "GameObject" table, which the
// tables of every derived class repeat (Zemira_ScriptWords.h).
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_TileMap.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Script_CollisionResults.h"

namespace Zemira
{
namespace ScriptWords
{
namespace GameObjectWordsLocal
{
namespace
{
using Script::ArgumentCount;
using Script::CheckFloat;
using Script::CheckInt32;
using Script::CheckUInt32;
using Script::ToBool;

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

// ---- script, managed objects

int ObjectFunction(lua_State* state, GameObject& self)
{
    // The script passed on is that of the object the word was called on, which need not be the
    // script that is making the call.
    return ScriptCalls::ObjectFunction(state, self.GetScript());
}

int SetScript(lua_State* state, GameObject& self)
{
    // Too few arguments are no script error here: the word does nothing and returns no values.
    // Many of the words below begin with the same test, so a script that forgets an argument sees
    // no message.
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetScriptFileName(CheckString(state, 1));
    return 0;
}

int RunScript(lua_State*, GameObject& self)
{
    // False asks for the "Constructor" hook after the start. An object that already has a script
    // keeps that script object and starts it again, with the path worked out anew from the current
    // file name, so a second call runs the constructor a second time.
    self.RunScript(false);
    return 0;
}

// ---- mounts, layer, plain state

int Mount(lua_State* state, GameObject& self)
{
    // A missing argument and one that yields no object both end as null, and the word then returns
    // without a result.
    GameObject* object = ArgumentCount(state) >= 1 ? ToCounted<GameObject>(state, 1) : nullptr;
    if (!object)
        return 0;
    // GameObject::Mount refuses these objects too, but only by returning false, which this word
    // drops. Testing first turns the refusal into an error the script can see.
    if (self.HasLeftTheWorld() || object->HasLeftTheWorld())
        return luaL_error(state, "Mount: a destroyed object can neither carry nor ride");
    // The result is not passed on, so the remaining refusals are silent. If A already carries B,
    // then B:Mount(A) finds A while walking up B's supports and changes nothing; mounting an
    // object on itself is refused as well.
    self.Mount(object);
    return 0;
}

int UnMount(lua_State* state, GameObject& self)
{
    // An object that does not ride on this one is left alone: GameObject::UnMount looks it up in
    // the list of mounts before it changes any link.
    if (GameObject* object = ArgumentCount(state) >= 1 ? ToCounted<GameObject>(state, 1) : nullptr)
        self.UnMount(object);
    return 0;
}

// Whatever its class, a mounted object comes as a "GameObject".
int GetMount(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The index counts from 0, unlike Lua's own tables: with two mounts, 0 and 1 are valid and 2
    // gives no value. Unmounting closes the gap in the list, so a script that unmounts while it
    // loops should go from the last index down.
    const uint32_t index = CheckUInt32(state, 1);
    if (index >= self.GetMounts().size())
        return 0;
    Core::PushCountedToScript(state, self.GetMounts()[index], "GameObject");
    return 1;
}

// Counts direct riders only, not those that ride on them. The valid indices for GetMount run from
// 0 to this number less one.
int GetMountsCount(lua_State* state, GameObject& self)
{
    return PushNumber(state, static_cast<double>(self.GetMounts().size()));
}

int IsMounted(lua_State* state, GameObject& self)
{
    // Tells whether this object rides on another. An object that only carries others answers
    // false.
    return PushBool(state, self.GetMountSupport() != nullptr);
}

int GetMountSupport(lua_State* state, GameObject& self)
{
    Script::PushObjectOrNil(state, self.GetMountSupport());
    return 1;
}

// A userdata of the "Layer" table even when there is no layer (it then
// holds nothing, and every word refuses it).
int GetLayer(lua_State* state, GameObject& self)
{
    Core::PushCountedToScript(state, self.GetLayer(), "Layer");
    return 1;
}

int SetName(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetName(CheckString(state, 1));
    return 0;
}

int GetName(lua_State* state, GameObject& self)
{
    PushString(state, self.GetName());
    return 1;
}

int GetID(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetID());
}

// One body serves each setter that takes a single float. The setter is a template argument rather
// than a runtime one, so every use is a function of its own with the signature the word table
// needs. A setter with another parameter or return type does not fit and needs its own word.
template <void (GameObject::*Set)(float)> int SetFloat(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckFloat(state, 1));
    return 0;
}

// The counterpart for getters: they must be const and return float. What PushNumber returns is
// handed on as the word's count of results.
template <float (GameObject::*Get)() const> int GetFloat(lua_State* state, GameObject& self)
{
    return PushNumber(state, (self.*Get)());
}

int ResetAge(lua_State*, GameObject& self)
{
    self.ResetAge();
    return 0;
}

int SetVisible(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetVisible(ToBool(state, 1));
    return 0;
}

int GetVisible(lua_State* state, GameObject& self)
{
    return PushBool(state, self.GetVisible());
}

// Virtual: the classes' own destroy steps run.
int Destroy(lua_State*, GameObject& self)
{
    self.Destroy();
    return 0;
}

int IsDestroyed(lua_State* state, GameObject& self)
{
    return PushBool(state, self.IsDestroyed());
}

// ---- transform

// One table, read as the first argument, or the two numbers x and y.
bool ReadPosition(lua_State* state, Math::Point2D& point)
{
    // The table is tested first because a lone table would fail the test for two arguments below.
    // When the first argument is a table, whatever follows it is not looked at.
    if (lua_istable(state, 1))
    {
        point = Script::LuaGetPoint(state, 1);
        return true;
    }
    // A single number is not enough: the caller gets false and point stays as it was, so the
    // object is not moved along one axis by accident.
    if (ArgumentCount(state) < 2)
        return false;
    // Reading into locals fixes the order, so that x is checked before y. As two arguments of one
    // constructor call, C++ would leave the order open.
    const float x = CheckFloat(state, 1);
    const float y = CheckFloat(state, 2);
    point = Math::Point2D(x, y);
    return true;
}

int SetPosition(lua_State* state, GameObject& self)
{
    Math::Point2D point;
    if (ReadPosition(state, point))
        self.SetPosition(point);
    return 0;
}

int SetOldPosition(lua_State* state, GameObject& self)
{
    // The point is used only if the read succeeds; otherwise the object stays where it is and the
    // script gets no result either way.
    Math::Point2D point;
    if (ReadPosition(state, point))
        self.SetOldPosition(point);
    return 0;
}

int SetPositionX(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetPositionX(CheckFloat(state, 1));
    return 0;
}

int SetPositionY(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetPositionY(CheckFloat(state, 1));
    return 0;
}

int GetPosition(lua_State* state, GameObject& self)
{
    Script::LuaPushPoint(state, self.GetPosition().x, self.GetPosition().y);
    return 1;
}

// Only the direction of the vector counts, not its length: (0, 1) and (0, 5) both turn the object
// to 90 degrees. Angles come out between -180 and 180. A zero vector is not refused; atan2(0, 0)
// is 0, so it turns the object to 0 degrees.
int SetDirection(lua_State* state, GameObject& self)
{
    Math::Vector2D direction;
    if (ReadVector(state, direction))
        self.SetRotationAngle(std::atan2(direction.y, direction.x) * kDegreesPerRadian);
    return 0;
}

int GetDirection(lua_State* state, GameObject& self)
{
    const Math::Vector2D direction = self.GetDirection();
    Script::LuaPushVector(state, direction.x, direction.y);
    return 1;
}

// The direction is not stored but worked out from the rotation angle at each call. Float rounding
// shows in the result: at 90 degrees this is a tiny number near 0, so scripts should not compare
// it with 0 exactly.
int GetDirectionX(lua_State* state, GameObject& self)
{
    return PushNumber(state, std::cos(self.GetRotationAngle() * kRadiansPerDegree));
}

int GetDirectionY(lua_State* state, GameObject& self)
{
    return PushNumber(state, std::sin(self.GetRotationAngle() * kRadiansPerDegree));
}

int SetScale(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // Both numbers are read before the object is touched, so a script error on the second leaves
    // the old scale whole.
    const float x = CheckFloat(state, 1);
    const float y = CheckFloat(state, 2);
    self.SetScale(x, y);
    return 0;
}

// X picks the component at compile time: true is the word for x, false the one for y.
template <bool X> int SetScaleComponent(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const float value = CheckFloat(state, 1);
    float x, y;
    self.GetScale(x, y);
    // The class sets both components together, so the one not named is read back and passed
    // unchanged. With a scale of (2, 3), SetScaleY(5) arrives here as (2, 5).
    self.SetScale(X ? value : x, X ? y : value);
    return 0;
}

int GetScale(lua_State* state, GameObject& self)
{
    float x, y;
    self.GetScale(x, y);
    Script::LuaPushVector(state, x, y);
    return 1;
}

template <bool X> int GetScaleComponent(lua_State* state, GameObject& self)
{
    float x, y;
    self.GetScale(x, y);
    return PushNumber(state, X ? x : y);
}

int SetCenter(lua_State* state, GameObject& self)
{
    Math::Point2D center;
    // The centre is more than a drawing matter: GameObject::SetCenter hands it to the collision
    // engine too and, when the object has a physics body with mass properties, makes it the centre
    // of mass.
    if (ReadPoint(state, center))
        self.SetCenter(center);
    return 0;
}

template <bool X> int SetCenterComponent(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const float value = CheckFloat(state, 1);
    const Math::Point2D& center = self.GetCenter();
    // The new point is complete before SetCenter runs, so it does no harm if the reference above
    // looks at the very member being overwritten. With a centre of (8, 8), SetCenterX(4) gives (4,
    // 8).
    self.SetCenter(Math::Point2D(X ? value : center.x, X ? center.y : value));
    return 0;
}

int GetCenter(lua_State* state, GameObject& self)
{
    Script::LuaPushPoint(state, self.GetCenter().x, self.GetCenter().y);
    return 1;
}

template <bool X> int GetCenterComponent(lua_State* state, GameObject& self)
{
    return PushNumber(state, X ? self.GetCenter().x : self.GetCenter().y);
}

// ---- look

int SetModulationColor(lua_State* state, GameObject& self)
{
    Math::Vector4D color;
    // A colour that cannot be read leaves the present one in place.
    if (ReadColor(state, color))
        self.SetModulationColor(color);
    return 0;
}

int GetModulationColor(lua_State* state, GameObject& self)
{
    const Math::Vector4D& color = self.GetModulationColor();
    Script::LuaPushColor(state, color.x, color.y, color.z, color.w);
    return 1;
}

// ---- collision

// The engine stores a copy of the object given: the script's object may be
// another game object's, which the engine must not hold twice. A collision
// object the game object had goes first, so that it never stays behind
// naming this object as its owner. The copy is made before that: the object
// given may be this object's own, which the removal frees.
int AddCollision(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    auto* given = Script::ToRecord<Collision2D::DynamicObject>(state, 1, "DynamicObject");
    // The layer is read before the object is tested for null, so an argument that CheckUInt32
    // refuses is reported even when the first argument holds nothing.
    const uint32_t layerIndex = CheckUInt32(state, 2);
    if (!given)
        return 0;
    // Whatever can raise a script error stands before the copy is made. A script error may leave
    // the function without running destructors, and the copy held by the unique_ptr would then be
    // lost.
    if (self.HasLeftTheWorld())
        return luaL_error(state, "AddCollision: a destroyed object takes no collision object");
    // The unique_ptr owns the copy while the old collision object is being removed. Moving this
    // line below the removal would break a script that passes in the object's own collision
    // object.
    std::unique_ptr<Collision2D::DynamicObject> copy(given->Clone());
    // An id of 0 stands for having no collision object, so the first AddCollision on an object
    // removes nothing.
    if (self.GetCollisionId() != 0)
        self.RemoveCollision();
    // Ownership leaves the unique_ptr here, and this word must not use the copy afterwards. The
    // cast keeps the low eight bits of the layer index: 256 would arrive as layer 0.
    self.AddCollision(copy.release(), static_cast<uint8_t>(layerIndex));
    return 0;
}

int RemoveCollision(lua_State*, GameObject& self)
{
    self.RemoveCollision();
    return 0;
}

int ObjectInCollision(lua_State* state, GameObject& self)
{
    return PushBool(state, self.ObjectInCollision());
}

int GetCollisionId(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetCollisionId());
}

// A "DynamicObject" userdata, holding nothing when there is none.
int GetCollisionObject(lua_State* state, GameObject& self)
{
    if (Collision2D::DynamicObject* object = self.GetCollisionObject())
        object->PushToLua(state);
    else
        Core::PushRecordToScript(state, nullptr, "DynamicObject");
    return 1;
}

int GetTileMapCollisionObject(lua_State* state, GameObject& self)
{
    // Without a tile map the script gets nil and can test the result directly. GetCollisionObject
    // differs: its empty userdata counts as true in a Lua condition.
    if (Collision2D::TileMap* map = self.GetTileMapCollisionObject())
        map->PushToLua(state);
    else
        lua_pushnil(state);
    return 1;
}

// ---- physics

Physics2D::PhysicsEngine* BodyEngine(const GameObject& self)
{
    // Null covers both cases, no engine and an engine in which this object has no body (id 0). The
    // words below therefore need one test before they use the physics id.
    Physics2D::PhysicsEngine* physics = self.GetOwnPhysicsEngine();
    return physics && self.GetPhysicsId() != 0 ? physics : nullptr;
}

int AddPhysicalProperties(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    auto* properties = Script::ToRecord<Physics2D::MassProperties>(state, 1, "MassProperties");
    // Read before the null test, so a solver argument that CheckInt32 refuses is reported whatever
    // the first argument was.
    const int32_t solver = CheckInt32(state, 2);
    if (!properties)
        return 0;
    return PushBool(state, self.AddPhysicalProperties(*properties, solver));
}

int RemovePhysicalProperties(lua_State* state, GameObject& self)
{
    return PushBool(state, self.RemovePhysicalProperties());
}

int SetMassProperties(lua_State* state, GameObject& self)
{
    auto* properties = ArgumentCount(state) >= 1
                           ? Script::ToRecord<Physics2D::MassProperties>(state, 1, "MassProperties")
                           : nullptr;
    // The engine is looked up only when there are properties to set, so one test covers missing
    // properties, a missing engine and a missing body. The word returns nothing in each case, and
    // the script cannot tell them apart.
    if (Physics2D::PhysicsEngine* physics = properties ? BodyEngine(self) : nullptr)
        physics->SetMassProperties(self.GetPhysicsId(), *properties);
    return 0;
}

// A copy owned by the script.
int GetMassProperties(lua_State* state, GameObject& self)
{
    Physics2D::MassProperties properties;
    Physics2D::PhysicsEngine* physics = BodyEngine(self);
    // Without a body there is no result at all, rather than default properties that would look
    // like real ones.
    if (!physics || !physics->GetMassProperties(self.GetPhysicsId(), properties))
        return 0;
    // Changing this value in the script does not alter the body; the script has to pass it to
    // SetMassProperties for that.
    Core::PushValueToScript(state, properties, "MassProperties");
    return 1;
}

int GetCenterOfMass(lua_State* state, GameObject& self)
{
    Math::Point2D center;
    Physics2D::PhysicsEngine* physics = BodyEngine(self);
    // No body, or an engine that does not answer, gives no value instead of a misleading (0, 0).
    if (!physics || !physics->GetRigidBodyCenterOfMass(self.GetPhysicsId(), center))
        return 0;
    Script::LuaPushPoint(state, center.x, center.y);
    return 1;
}

int SetVelocity(lua_State* state, GameObject& self)
{
    Math::Vector2D velocity;
    // There are three outcomes: no value when the vector cannot be read, false when the object
    // does not take the velocity, true when it does. In a Lua condition the first two look the
    // same.
    if (!ReadVector(state, velocity))
        return 0;
    return PushBool(state, self.SetVelocity(velocity));
}

int GetVelocity(lua_State* state, GameObject& self)
{
    Math::Vector2D velocity;
    // A failed query returns no value, so a script can tell an object without a velocity from one
    // at rest, which gives a zero vector.
    if (!self.GetVelocity(velocity))
        return 0;
    Script::LuaPushVector(state, velocity.x, velocity.y);
    return 1;
}

int SetAngularVelocity(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    return PushBool(state, self.SetAngularVelocity(CheckFloat(state, 1)));
}

int GetAngularVelocity(lua_State* state, GameObject& self)
{
    float degreesPerSecond = 0.0f;
    // This word answers with a number in every case, unlike GetVelocity. Without a body the
    // starting 0 stands; after a failed query it is set again, so that nothing the call may have
    // written gets through.
    if (Physics2D::PhysicsEngine* physics = BodyEngine(self))
        if (!physics->GetRigidBodyAngularVelocity(self.GetPhysicsId(), degreesPerSecond))
            degreesPerSecond = 0.0f;
    return PushNumber(state, degreesPerSecond);
}

int SetSpeed(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    return PushBool(state, self.SetSpeed(CheckFloat(state, 1)));
}

int GetSpeed(lua_State* state, GameObject& self)
{
    Math::Vector2D velocity;
    // The length of the velocity: (3, 4) gives 5. An object without a velocity gives 0 and so
    // looks like one at rest; GetVelocity tells the two apart.
    return PushNumber(state, self.GetVelocity(velocity) ? velocity.GetLength() : 0.0f);
}

int SetVelocityDirection(lua_State* state, GameObject& self)
{
    Math::Vector2D direction;
    if (!ReadVector(state, direction))
        return 0;
    return PushBool(state, self.SetVelocityDirection(direction));
}

int GetVelocityDirection(lua_State* state, GameObject& self)
{
    Math::Vector2D velocity;
    if (!self.GetVelocity(velocity))
        return 0;
    // Drops the speed and keeps the direction: (3, 4) becomes (0.6, 0.8). GetSpeed has the part
    // that is lost here.
    velocity.Normalize();
    Script::LuaPushVector(state, velocity.x, velocity.y);
    return 1;
}

int AddForce(lua_State* state, GameObject& self)
{
    // As with Mount, a missing argument and one that yields no force are treated alike: no result,
    // not false.
    Physics2D::Force* force = ArgumentCount(state) >= 1 ? ToCounted<Physics2D::Force>(state, 1) : nullptr;
    if (!force)
        return 0;
    const bool added = self.AddForce(force);
    return PushBool(state, added);
}

int RemoveForce(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const uint32_t index = CheckUInt32(state, 1);
    Physics2D::PhysicsEngine* physics = BodyEngine(self);
    // Without a body the && stops before the engine is called, and the script gets false.
    return PushBool(state, physics && physics->RemoveRigidBodyForce(self.GetPhysicsId(), index));
}

int RemoveAllForces(lua_State* state, GameObject& self)
{
    Physics2D::PhysicsEngine* physics = BodyEngine(self);
    return PushBool(state, physics && physics->RemoveAllRigidBodyForces(self.GetPhysicsId()));
}

int GetPhysicsId(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetPhysicsId());
}

// ---- network

int GetNetworkKeyboard(lua_State* state, GameObject& self)
{
    // An object without a network keyboard gives no value, which a script reads as nil.
    Input::Keyboard* keyboard = self.GetNetworkKeyboard();
    if (!keyboard)
        return 0;
    keyboard->PushToLua(state);
    return 1;
}

int GetNetworkMouse(lua_State* state, GameObject& self)
{
    Input::Mouse* mouse = self.GetNetworkMouse();
    if (!mouse)
        return 0;
    mouse->PushToLua(state);
    return 1;
}

int GetNetworkOwner(lua_State* state, GameObject& self)
{
    ZemNet* network = CurrentNetwork();
    // Three things can be missing: the network, the object's network id, or a player with the
    // owner's id. Each makes owner null and ends in no value; the order of the tests keeps both
    // pointers from being followed when null.
    ZemPlayer* owner =
        network && self.GetNetworkId() ? network->FindPlayerByID(self.GetNetworkId()->GetOwnerID()) : nullptr;
    if (!owner)
        return 0;
    owner->PushToLua(state);
    return 1;
}

int ChangeNetworkOwner(lua_State* state, GameObject& self)
{
    // This word is in the "GameObject" table only: ComposeGameObjectTable drops it by name from
    // the tables it builds for other classes.
    ZemPlayer* player = ArgumentCount(state) >= 1 ? ToCounted<ZemPlayer>(state, 1) : nullptr;
    if (!player)
        return 0;
    return PushBool(state, self.ChangeNetworkOwner(player));
}

// ---- collision results

int GetNumberOfCollidedSprites(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    return PushNumber(state, self.GetCollisionData().GetNumberOfCollidedSprites(ToBool(state, 1)));
}

int GetNumberOfCollidedCircles(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetCollisionData().GetNumberOfCollidedCircles());
}

int GetNumberOfCollidedLineSegments(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetCollisionData().GetNumberOfCollidedLineSegments());
}

int GetNumberOfCollidedTileMaps(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetCollisionData().GetNumberOfCollidedTileMaps());
}

int GetCollidedSprite(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t index = CheckInt32(state, 1);
    GameObject* other = self.GetCollisionData().GetCollidedSprite(index, ToBool(state, 2));
    // An index without a collided sprite gives no value, so a loop in a script can end on nil.
    if (!other)
        return 0;
    other->PushToLua(state);
    return 1;
}

int IsCollidedWithSprite(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const bool collided =
        self.GetCollisionData().IsCollidedWithSprite(CheckString(state, 1), ToBool(state, 2));
    return PushBool(state, collided);
}

// The test is a template argument, so the four words that ask about a user id share this body.
// Each must be a const member of CollisionData that takes one uint32_t.
template <bool (CollisionData::*Test)(uint32_t) const>
int IsCollidedWithUserId(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const uint32_t userId = CheckUInt32(state, 1);
    return PushBool(state, (self.GetCollisionData().*Test)(userId));
}

int IsCollidedWithTileMap(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const bool collided = self.GetCollisionData().IsCollidedWithTileMap(CheckString(state, 1));
    return PushBool(state, collided);
}

// With one argument any record naming the own shape, with two only those
// against the other shape's user id.
template <bool Segment> int IsMyShapeCollided(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t own = CheckInt32(state, 1);
    // One copy of the results serves whichever of the calls below is made. Segment is fixed at
    // compile time and only chooses between the line segment and the circle tests.
    const CollisionData data = self.GetCollisionData();
    if (ArgumentCount(state) >= 2)
    {
        const uint32_t other = CheckUInt32(state, 2);
        return PushBool(state, Segment ? data.IsMyLineSegmentCollided(own, other)
                                       : data.IsMyCircleCollided(own, other));
    }
    return PushBool(state, Segment ? data.IsMyLineSegmentCollided(own) : data.IsMyCircleCollided(own));
}

// The matching entries come as a new table of their indices. The list is
// kept outside the word's frame: pushing may raise a script error, which
// must not skip a destructor.
std::vector<uint8_t>& EntryScratch()
{
    // One list serves all the entry words, so each must clear it, fill it and push it before
    // another one uses it; two threads must not run these words at once. It is allocated once and
    // never deleted, so no destructor runs at exit.
    static auto* entries = new std::vector<uint8_t>();
    return *entries;
}

int PushEntries(lua_State* state)
{
    const std::vector<uint8_t>& entries = EntryScratch();
    // The size is given up front so that Lua can reserve the array part. An empty list still
    // yields a table, so scripts can take its length without testing for nil.
    lua_createtable(state, static_cast<int>(entries.size()), 0);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        lua_pushnumber(state, entries[i]);
        // With the number on top, the table is at -2; lua_rawseti pops the number and leaves the
        // table on top for the next round. The + 1 moves from C++ to Lua counting: entries 4 and 9
        // become t[1] = 4 and t[2] = 9.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// A tile id is truncated to a byte, so -1 also means any tile.
uint8_t TileId(lua_State* state, int index)
{
    // The cast keeps the low eight bits, so 255 and 511 both become 255, and 261 is taken as tile
    // 5.
    return static_cast<uint8_t>(CheckUInt32(state, index));
}

// tile id, cell x, cell y, side, result index, start index
template <bool NewEntries> int GetTileMapEntriesUsingBoundingRectangle(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 6)
        return 0;
    const uint8_t tile = TileId(state, 1);
    const int32_t cellX = CheckInt32(state, 2);
    const int32_t cellY = CheckInt32(state, 3);
    const int32_t side = CheckInt32(state, 4);
    // The script gives the result and start indices last, while the CollisionData functions take
    // them first. All of them are plain int32_t, so the compiler would not notice two that were
    // swapped.
    const int32_t result = CheckInt32(state, 5);
    const int32_t start = CheckInt32(state, 6);
    const CollisionData data = self.GetCollisionData();
    // The shared list still holds the entries of the last word that used it. Clearing comes after
    // the arguments are read, just before the list is filled.
    EntryScratch().clear();
    if (NewEntries)
        data.GetTileMapNewEntries_UsingBoundingRectangle(result, start, tile, cellX, cellY, side,
                                                         EntryScratch());
    else
        data.GetTileMapStaticEntries_UsingBoundingRectangle(result, start, tile, cellX, cellY, side,
                                                            EntryScratch());
    return PushEntries(state);
}

// tile id, hot-spot index, cell x, cell y, side, result index, start index
int GetTileMapNewEntriesUsingHotSpot(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 7)
        return 0;
    const uint8_t tile = TileId(state, 1);
    const int32_t hotSpot = CheckInt32(state, 2);
    const int32_t cellX = CheckInt32(state, 3);
    const int32_t cellY = CheckInt32(state, 4);
    const int32_t side = CheckInt32(state, 5);
    const int32_t result = CheckInt32(state, 6);
    const int32_t start = CheckInt32(state, 7);
    EntryScratch().clear();
    // The hot-spot index is second in the script's order but comes last before the list here,
    // after side.
    self.GetCollisionData().GetTileMapNewEntries_UsingHotSpot(result, start, tile, cellX, cellY, side,
                                                              hotSpot, EntryScratch());
    return PushEntries(state);
}

// tile id, hot-spot index, cell x, cell y, result index, start index
int GetTileMapStaticEntriesUsingHotSpot(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 6)
        return 0;
    const uint8_t tile = TileId(state, 1);
    const int32_t hotSpot = CheckInt32(state, 2);
    const int32_t cellX = CheckInt32(state, 3);
    const int32_t cellY = CheckInt32(state, 4);
    // This variant has no side argument, so the result index is argument 5 here and not 6 as in
    // the word for new entries.
    const int32_t result = CheckInt32(state, 5);
    const int32_t start = CheckInt32(state, 6);
    EntryScratch().clear();
    self.GetCollisionData().GetTileMapStaticEntries_UsingHotSpot(result, start, tile, cellX, cellY, hotSpot,
                                                                 EntryScratch());
    return PushEntries(state);
}

// A record as a table made by the script's constructor of its kind; no
// result when there is no such record.
int PushedRecord(int tableIndex)
{
    // The script's push functions answer with the stack index of the table they made, negative
    // when they made none. This turns that into the count of results Lua expects.
    return tableIndex < 0 ? 0 : 1;
}

int GetCollidedCircleData(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t index = CheckInt32(state, 1);
    // The record goes on without a test of its own; a missing one shows only in the negative index
    // that PushedRecord turns into no result.
    return PushedRecord(Script::PushCIR_C(state, self.GetCollisionData().GetCollidedCircleData(index)));
}

int GetCollidedLineSegmentData(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t index = CheckInt32(state, 1);
    return PushedRecord(Script::PushLNS_C(state, self.GetCollisionData().GetCollidedLineSegmentData(index)));
}

int GetCollidedTileMapData(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const int32_t index = CheckInt32(state, 1);
    return PushedRecord(Script::PushTMAP_C(state, self.GetCollisionData().GetCollidedTileMapData(index)));
}

int GetCollidedSpriteData(lua_State* state, GameObject& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t index = CheckInt32(state, 1);
    const bool geometry = ToBool(state, 2);
    // The lookup returns an untyped pointer, and the flag alone says what it points to: DGEO_C
    // when geometry is true, BRECT_C when it is false. The casts below must follow the same flag,
    // or the record would be read with the wrong layout.
    const void* record = self.GetCollisionData().GetCollidedSpriteData(index, geometry);
    if (geometry)
        return PushedRecord(Script::PushDGEO_C(state, static_cast<const Collision2D::DGEO_C*>(record)));
    return PushedRecord(Script::PushBRECT_C(state, static_cast<const Collision2D::BRECT_C*>(record)));
}

// Wraps a word that takes a GameObject& into the plain function pointer the tables hold.
// OnGameObject supplies the object, which is why the words above take self for granted. F is a
// template argument, so no state is stored per entry.
template <int (*F)(lua_State*, GameObject&)> constexpr Script::ScriptWord W = &OnGameObject<GameObject, F>;

// The names scripts call. The entry with a null name marks the end, and loops over the table rely
// on it, so it must stay last. ComposeGameObjectTable leaves words out by comparing these names as
// text; renaming one of those here means renaming it there too.
const Script::ScriptMethodEntry kGameObjectWords[] = {
    {"ObjectFunction", W<ObjectFunction>},
    {"AddManagedObject", W<AddManagedObjectWord<GameObject>>},
    {"Mount", W<Mount>},
    {"GetMount", W<GetMount>},
    {"UnMount", W<UnMount>},
    {"GetMountsCount", W<GetMountsCount>},
    {"IsMounted", W<IsMounted>},
    {"GetMountSupport", W<GetMountSupport>},
    {"GetLayer", W<GetLayer>},
    {"SetName", W<SetName>},
    {"GetName", W<GetName>},
    {"GetID", W<GetID>},
    {"SetLifeTime", W<SetFloat<&GameObject::SetLifeTime>>},
    {"GetLifeTime", W<GetFloat<&GameObject::GetLifeTime>>},
    {"GetAge", W<GetFloat<&GameObject::GetAge>>},
    {"ResetAge", W<ResetAge>},
    {"SetVisible", W<SetVisible>},
    {"GetVisible", W<GetVisible>},
    {"Destroy", W<Destroy>},
    {"IsDestroyed", W<IsDestroyed>},
    {"SetPosition", W<SetPosition>},
    {"SetPositionX", W<SetPositionX>},
    {"SetPositionY", W<SetPositionY>},
    {"GetPosition", W<GetPosition>},
    {"GetPositionX", W<GetFloat<&GameObject::GetPositionX>>},
    {"GetPositionY", W<GetFloat<&GameObject::GetPositionY>>},
    {"SetOldPosition", W<SetOldPosition>},
    {"SetZOrder", W<SetFloat<&GameObject::SetZOrder>>},
    {"GetZOrder", W<GetFloat<&GameObject::GetZOrder>>},
    {"SetRotationAngle", W<SetFloat<&GameObject::SetRotationAngle>>},
    {"SetOldRotationAngle", W<SetFloat<&GameObject::SetOldRotationAngle>>},
    {"GetRotationAngle", W<GetFloat<&GameObject::GetRotationAngle>>},
    {"SetDirection", W<SetDirection>},
    {"SetDirectionX", W<SetFloat<&GameObject::SetDirectionX>>},
    {"SetDirectionY", W<SetFloat<&GameObject::SetDirectionY>>},
    {"GetDirection", W<GetDirection>},
    {"GetDirectionX", W<GetDirectionX>},
    {"GetDirectionY", W<GetDirectionY>},
    {"SetScale", W<SetScale>},
    {"SetScaleX", W<SetScaleComponent<true>>},
    {"SetScaleY", W<SetScaleComponent<false>>},
    {"GetScale", W<GetScale>},
    {"GetScaleX", W<GetScaleComponent<true>>},
    {"GetScaleY", W<GetScaleComponent<false>>},
    {"SetCenter", W<SetCenter>},
    {"SetCenterX", W<SetCenterComponent<true>>},
    {"SetCenterY", W<SetCenterComponent<false>>},
    {"GetCenter", W<GetCenter>},
    {"GetCenterX", W<GetCenterComponent<true>>},
    {"GetCenterY", W<GetCenterComponent<false>>},
    {"SetModulationColor", W<SetModulationColor>},
    {"SetModulationR", W<SetFloat<&GameObject::SetModulationR>>},
    {"SetModulationG", W<SetFloat<&GameObject::SetModulationG>>},
    {"SetModulationB", W<SetFloat<&GameObject::SetModulationB>>},
    {"GetModulationColor", W<GetModulationColor>},
    {"GetModulationR", W<GetFloat<&GameObject::GetModulationR>>},
    {"GetModulationG", W<GetFloat<&GameObject::GetModulationG>>},
    {"GetModulationB", W<GetFloat<&GameObject::GetModulationB>>},
    {"SetOpacity", W<SetFloat<&GameObject::SetOpacity>>},
    {"GetOpacity", W<GetFloat<&GameObject::GetOpacity>>},
    {"AddCollision", W<AddCollision>},
    {"RemoveCollision", W<RemoveCollision>},
    {"ObjectInCollision", W<ObjectInCollision>},
    {"GetCollisionId", W<GetCollisionId>},
    {"GetCollisionObject", W<GetCollisionObject>},
    {"GetTileMapCollisionObject", W<GetTileMapCollisionObject>},
    {"AddPhysicalProperties", W<AddPhysicalProperties>},
    {"RemovePhysicalProperties", W<RemovePhysicalProperties>},
    {"SetMassProperties", W<SetMassProperties>},
    {"GetMassProperties", W<GetMassProperties>},
    {"GetCenterOfMass", W<GetCenterOfMass>},
    {"SetVelocity", W<SetVelocity>},
    {"GetVelocity", W<GetVelocity>},
    {"SetAngularVelocity", W<SetAngularVelocity>},
    {"GetAngularVelocity", W<GetAngularVelocity>},
    {"SetSpeed", W<SetSpeed>},
    {"GetSpeed", W<GetSpeed>},
    {"SetVelocityDirection", W<SetVelocityDirection>},
    {"GetVelocityDirection", W<GetVelocityDirection>},
    {"AddForce", W<AddForce>},
    {"RemoveForce", W<RemoveForce>},
    {"RemoveAllForces", W<RemoveAllForces>},
    {"GetPhysicsId", W<GetPhysicsId>},
    {"GetNetworkKeyboard", W<GetNetworkKeyboard>},
    {"GetNetworkMouse", W<GetNetworkMouse>},
    {"GetNetworkOwner", W<GetNetworkOwner>},
    {"ChangeNetworkOwner", W<ChangeNetworkOwner>},
    {"GetNumberOfCollidedSprites", W<GetNumberOfCollidedSprites>},
    {"GetNumberOfCollidedCircles", W<GetNumberOfCollidedCircles>},
    {"GetNumberOfCollidedLineSegments", W<GetNumberOfCollidedLineSegments>},
    {"GetNumberOfCollidedTileMaps", W<GetNumberOfCollidedTileMaps>},
    {"GetCollidedSprite", W<GetCollidedSprite>},
    {"GetCollidedTileMap", &Script::ScriptReturnZero},
    {"IsCollidedWithSprite", W<IsCollidedWithSprite>},
    {"IsCollidedWithSpriteLineSegment",
     W<IsCollidedWithUserId<&CollisionData::IsCollidedWithSpriteLineSegment>>},
    {"IsCollidedWithSpriteCircle", W<IsCollidedWithUserId<&CollisionData::IsCollidedWithSpriteCircle>>},
    {"IsCollidedWithLineSegment", W<IsCollidedWithUserId<&CollisionData::IsCollidedWithLineSegment>>},
    {"IsCollidedWithCircle", W<IsCollidedWithUserId<&CollisionData::IsCollidedWithCircle>>},
    {"IsCollidedWithTileMap", W<IsCollidedWithTileMap>},
    {"IsMyLineSegmentCollided", W<IsMyShapeCollided<true>>},
    {"IsMyCircleCollided", W<IsMyShapeCollided<false>>},
    {"GetTileMapNewEntries_UsingBoundingRectangle", W<GetTileMapEntriesUsingBoundingRectangle<true>>},
    {"GetTileMapStaticEntries_UsingBoundingRectangle", W<GetTileMapEntriesUsingBoundingRectangle<false>>},
    {"GetTileMapNewEntries_UsingHotSpot", W<GetTileMapNewEntriesUsingHotSpot>},
    {"GetTileMapStaticEntries_UsingHotSpot", W<GetTileMapStaticEntriesUsingHotSpot>},
    {"GetCollidedCircleData", W<GetCollidedCircleData>},
    {"GetCollidedLineSegmentData", W<GetCollidedLineSegmentData>},
    {"GetCollidedTileMapData", W<GetCollidedTileMapData>},
    {"GetCollidedSpriteData", W<GetCollidedSpriteData>},
    {"SetScript", W<SetScript>},
    {"RunScript", W<RunScript>},
    {nullptr, nullptr},
};
} // namespace
} // namespace GameObjectWordsLocal

const Script::ScriptMethodEntry* GetGameObjectWords()
{
    using namespace GameObjectWordsLocal;
    // This is the full table of the base class, including the words that ComposeGameObjectTable
    // leaves out. It is static, so the pointer stays valid, and its end is found by the null name.
    return kGameObjectWords;
}

// Builds the table of a derived class: the base words less those left out, the two network data
// words, the class's own words, then the end entry. Own words may be null. A word whose name is
// already in the base table is added as a second entry; duplicates are not removed here.
const Script::ScriptMethodEntry* ComposeGameObjectTable(LeftOut leftOut,
                                                        const Script::ScriptMethodEntry* ownWords)
{
    using namespace GameObjectWordsLocal;
    static const char* const kCollidedData[] = {"GetCollidedCircleData", "GetCollidedLineSegmentData",
                                                "GetCollidedTileMapData", "GetCollidedSpriteData"};
    // Kept for the rest of the process, where the registry can reach them.
    static auto* tables = new std::deque<std::vector<Script::ScriptMethodEntry>>();
    // A deque does not move its elements when it grows at the end, so the pointers given out for
    // earlier tables stay valid. Each call adds another table that is kept for good, so this is
    // meant for setup and not for repeated use.
    std::vector<Script::ScriptMethodEntry>* table = &tables->emplace_back();
    for (const Script::ScriptMethodEntry* entry = kGameObjectWords; entry->name; ++entry)
    {
        // Left out whatever leftOut says; the option only adds the four collided data words to
        // what is dropped.
        bool left = std::strcmp(entry->name, "ChangeNetworkOwner") == 0;
        if (leftOut == LeftOut::NetworkOwnerAndCollidedData)
            for (const char* name : kCollidedData)
                left = left || std::strcmp(entry->name, name) == 0;
        if (!left)
            table->push_back(*entry);
    }
    // These two exist only in composed tables; the "GameObject" table itself does not have them.
    table->push_back({"SaveNetworkData", &OnGameObject<GameObject, &SaveNetworkData>});
    table->push_back({"LoadNetworkData", &OnGameObject<GameObject, &LoadNetworkData>});
    // The test of entry itself lets a class without words of its own pass null.
    for (const Script::ScriptMethodEntry* entry = ownWords; entry && entry->name; ++entry)
        table->push_back(*entry);
    table->push_back({nullptr, nullptr});
    // The pointer is taken only after the last push_back, since growing the vector may move its
    // entries. The table must not be changed after this.
    return table->data();
}

void AddGameObjectTable()
{
    using namespace GameObjectWordsLocal;
    // Static, so that the description outlives this call. It uses the base table directly rather
    // than a composed one, so "GameObject" keeps ChangeNetworkOwner and the collided data words.
    static const Script::ScriptClass kClass = {"GameObject", nullptr, &ResolveGameObject<GameObject>,
                                               kGameObjectWords, nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
