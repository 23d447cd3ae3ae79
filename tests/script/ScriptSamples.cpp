#include "tests/script/ScriptSamples.h"

#include <functional>
#include <lua.hpp>
#include <map>
#include <utility>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "foundation/core/Core_ScriptObject.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_RigidBody.h"

using namespace Collision2D;
using Math::Point2D;

ScriptSamples::ScriptSamples()
    : frame(new CollisionFrame()), segment(Point2D(0, 0), Point2D(2, 2)), circle(Point2D(1, 1), 2.0f),
      ray(Point2D(0, 0), Math::Vector2D(1, 0)), line(Point2D(0, 1), Math::Vector2D(0, 1)), rect(4, 1, 3, 2)
{
    frame->SetBoundingRectangle(ZemRect(5, -5, 5, -5), true);
    frame->AddLineSegment(Point2D(-5, -5), Point2D(5, -5), 7, true);
    frame->AddCircle(Point2D(0, 0), 3.0f, 8, true);
    frame->AddHotSpot(Point2D(1, 2), true);
    animation.AddCollisionFrame(frame);
    actor.AddCollisionAnimation(&animation);

    // Layers take their number from a process-wide counter, which a running
    // game's engine also counts with; this engine's one layer is layer 0.
    const uint8_t gameLayers = EngineState::GetLayerCounter();
    EngineState::SetLayerCounter(0);
    const uint8_t layer = static_cast<uint8_t>(collision.AddLayer());
    EngineState::SetLayerCounter(gameLayers);
    auto* dynamic = new DynamicObject();
    dynamic->AddCollisionData(&actor, 0, 0);
    dynamic->SetCollisionType(1);
    dynamicHandle = collision.AddCollision(dynamic, layer, Point2D(0, 0));
    auto* staticCircle = new StaticCollisionCircle();
    staticCircle->SetCircle(Math::Circle2D(Point2D(40, 0), 4.0f));
    staticCircleHandle = collision.AddCollision(staticCircle, layer, Point2D());
    auto* staticSegment = new StaticCollisionLineSegment();
    staticSegment->SetLineSegment(Math::LineSegment2D(Point2D(-50, 20), Point2D(50, 20)));
    staticSegmentHandle = collision.AddCollision(staticSegment, layer, Point2D());
    // Three by two cells of 10, away from the other objects; two tiles.
    auto* tileMap = new TileMap();
    TileMapContent cells;
    cells.Make(10, 3, 2, 2);
    cells.tiles[0].Init({4, 5}, {0.5f, 0.5f}, {6, 7});
    cells.tiles[1].Init({8}, {1.0f}, {9});
    for (int32_t column = 0; column < 3; ++column)
    {
        Cell& cell = cells.GetCell(column, column % 2);
        cells.LinkCell(cell, column % 2);
        cell.isUsed = true;
    }
    tileMap->SetContent(std::move(cells));
    tileMap->SetBoundingRectangle(ZemRect(20, 0, 30, 0));
    tileMapHandle = collision.AddCollision(tileMap, layer, Point2D(100, 100));
    collision.Update(1.0f / 60.0f);

    using namespace Physics2D;
    physics = Core::Pointer<PhysicsEngine>(new (__FILE__, __LINE__) PhysicsEngine());
    const MassProperties unit(1.0f, 1.0f, Point2D(0, 0));
    body = Core::Pointer<RigidBody>(new (__FILE__, __LINE__) RigidBody(unit, 0, nullptr, nullptr, nullptr));
    Core::Pointer<RigidBody> other(new (__FILE__, __LINE__) RigidBody(unit, 1, nullptr, nullptr, nullptr));
    other->SetPosition(Point2D(4, 0));
    physics->AddRigidBody(body.Get());
    physics->AddRigidBody(other.Get());
    force = Core::Pointer<ConstantForce>(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1, 0), 0.0f));
    body->AddForce(force.Get());
    joint = Core::Pointer<JointNail>(new (__FILE__, __LINE__) JointNail());
    joint->SetWorldAxis(Math::Vector2D(1, 0));
    joint->SetWorldAnchors(Point2D(2, 0), Point2D(2, 0));
    physics->AddJoint(1, 2, joint.Get());
    contact = Core::Pointer<Contact>(new (__FILE__, __LINE__) Contact(
        Point2D(2, 0), Math::Vector2D(-1, 0), Point2D(0, 0), Point2D(4, 0), 0.01f, 0.2f, 0.5f, true));
    physics->AddContact(1, 2, contact.Get());

    mouse = Input::MouseImp::CreateNetworkMouse();
    keyboard = Input::KeyboardImp::CreateNetworkKeyboard();
    object = Core::Pointer<Core::Object>(new (__FILE__, __LINE__) Core::Object());

    player = Core::Pointer<Zemira::ZemPlayer>(new (__FILE__, __LINE__) Zemira::ZemPlayer(
        "player", true, false, Network::NetworkAddress("127.0.0.1", 1)));
    player->SetID(2);
    group = Core::Pointer<Zemira::ZemGroup>(new (__FILE__, __LINE__) Zemira::ZemGroup("group", player.Get()));
    group->AddPlayer(player.Get());
    broadcast.sessionName = "session";
    broadcast.networkID = "id";

    // Every image the GUI samples name is missing here and made up anew: the
    // form's close button serves as the button sample.
    hud = std::make_unique<GUI::HUD>();
    form = new (__FILE__, __LINE__) GUI::Form();
    form->SetName("form");
    hud->AddForm(form);
    button = form->GetCloseButton();
    control = new (__FILE__, __LINE__) GUI::Control(Point2D(10, 10), 50, 40);
    radio = new (__FILE__, __LINE__) GUI::RadioButton();
    form->AddControl(control);
    form->AddControl(Core::Pointer<GUI::Control>(radio.Get()));
}

ScriptSamples::~ScriptSamples()
{
    collision.Clear();
    delete frame;
}

namespace
{
// Cells and tiles reach scripts only through their map's words: the value
// code returns when given the map.
void PushFromMap(lua_State* state, TileMap* map, const char* code)
{
    if (luaL_loadstring(state, code) != 0)
        return;
    map->PushToLua(state);
    lua_pcall(state, 1, 1, 0);
}
} // namespace

bool ScriptSamples::Push(lua_State* state, const std::string& className)
{
    auto* dynamic = static_cast<DynamicObject*>(collision.GetCollisionObject(dynamicHandle));
    auto* tileMap = static_cast<TileMap*>(collision.GetCollisionObject(tileMapHandle));
    const std::map<std::string, std::function<void()>> pushes = {
        {"Object", [&] { object->PushToLua(state); }},
        {"ZemNet", [&] { network.PushToLua(state); }},
        {"ZemPlayer", [&] { player->PushToLua(state); }},
        {"ZemGroup", [&] { group->PushToLua(state); }},
        {"ZemBroadcast", [&] { broadcast.PushToLua(state); }},
        {"MouseImp", [&] { mouse->PushToLua(state); }},
        {"KeyboardImp", [&] { keyboard->PushToLua(state); }},
        {"LineSegment2D", [&] { segment.PushToLua(state); }},
        {"Circle2D", [&] { circle.PushToLua(state); }},
        {"Ray2D", [&] { ray.PushToLua(state); }},
        {"Line2D", [&] { line.PushToLua(state); }},
        {"ZemRect", [&] { rect.PushToLua(state); }},
        {"CollisionEngine", [&] { collision.PushToLua(state); }},
        {"CollisionLayer", [&] { collision.GetLayer(0)->PushToLua(state); }},
        {"DynamicObject", [&] { dynamic->PushToLua(state); }},
        {"CollisionFrame", [&] { frame->PushToLua(state); }},
        {"CollisionAnimation", [&] { animation.PushToLua(state); }},
        {"CollisionActor", [&] { actor.PushToLua(state); }},
        {"DynamicCollisionLineSegment", [&] { frame->lineSegments[0]->PushToLua(state); }},
        {"DynamicCollisionCircle", [&] { frame->circles[0]->PushToLua(state); }},
        {"DynamicCollisionHotSpot", [&] { frame->hotSpots[0]->PushToLua(state); }},
        {"StaticCollisionCircle",
         [&] {
             static_cast<StaticCollisionCircle*>(collision.GetCollisionObject(staticCircleHandle))
                 ->PushToLua(state);
         }},
        {"StaticCollisionLineSegment",
         [&]
         {
             static_cast<StaticCollisionLineSegment*>(collision.GetCollisionObject(staticSegmentHandle))
                 ->PushToLua(state);
         }},
        {"PhysicsEngine", [&] { physics->PushToLua(state); }},
        {"RigidBody", [&] { body->PushToLua(state); }},
        {"MassProperties",
         [&] { Core::PushValueToScript(state, body->GetMassProperties(), "MassProperties"); }},
        {"Forces", [&] { body->GetForces().PushToLua(state); }},
        {"Force", [&] { force->PushToLua(state); }},
        {"ConstantForce", [&] { force->PushToLua(state); }},
        {"GravityForce",
         [&]
         {
             Core::Pointer<Physics2D::GravityForce>(new (__FILE__, __LINE__) Physics2D::GravityForce())
                 ->PushToLua(state);
         }},
        {"DragForce",
         [&] {
             Core::Pointer<Physics2D::DragForce>(new (__FILE__, __LINE__) Physics2D::DragForce())
                 ->PushToLua(state);
         }},
        {"Joint", [&] { joint->PushToLua(state); }},
        {"JointNail", [&] { joint->PushToLua(state); }},
        {"JointHinge",
         [&]
         {
             Core::Pointer<Physics2D::JointHinge>(new (__FILE__, __LINE__) Physics2D::JointHinge())
                 ->PushToLua(state);
         }},
        {"JointSpring",
         [&]
         {
             Core::Pointer<Physics2D::JointSpring>(new (__FILE__, __LINE__) Physics2D::JointSpring())
                 ->PushToLua(state);
         }},
        {"JointSlider",
         [&]
         {
             Core::Pointer<Physics2D::JointSlider>(new (__FILE__, __LINE__) Physics2D::JointSlider())
                 ->PushToLua(state);
         }},
        {"JointFixed",
         [&]
         {
             Core::Pointer<Physics2D::JointFixed>(new (__FILE__, __LINE__) Physics2D::JointFixed())
                 ->PushToLua(state);
         }},
        {"JointAngularMotor",
         [&]
         {
             Core::Pointer<Physics2D::JointAngularMotor>(new (__FILE__, __LINE__)
                                                             Physics2D::JointAngularMotor())
                 ->PushToLua(state);
         }},
        {"Contact", [&] { contact->PushToLua(state); }},
        {"HUD", [&] { hud->PushToLua(state); }},
        {"Control", [&] { control->PushToLua(state); }},
        {"Form", [&] { form->PushToLua(state); }},
        {"Button", [&] { button->PushToLua(state); }},
        {"RadioButton", [&] { radio->PushToLua(state); }},
        {"NRectangle", [&] { rectangle.PushToLua(state); }},
        {"CollisionTileMap", [&] { tileMap->PushToLua(state); }},
        {"Cell", [&] { PushFromMap(state, tileMap, "local map = ... return map:GetCell(0, 0)"); }},
        {"Tile", [&] { PushFromMap(state, tileMap, "local map = ... return map:GetCell(0, 0).MyTile"); }},
    };
    auto found = pushes.find(className);
    if (found == pushes.end())
        return false;
    found->second();
    return true;
}

void ScriptSamples::SetGlobals(lua_State* state)
{
    for (const char* name : {"Object",
                             "MouseImp",
                             "KeyboardImp",
                             "LineSegment2D",
                             "Circle2D",
                             "Ray2D",
                             "Line2D",
                             "ZemRect",
                             "CollisionEngine",
                             "CollisionLayer",
                             "DynamicObject",
                             "CollisionFrame",
                             "CollisionAnimation",
                             "CollisionActor",
                             "DynamicCollisionLineSegment",
                             "DynamicCollisionCircle",
                             "DynamicCollisionHotSpot",
                             "StaticCollisionCircle",
                             "StaticCollisionLineSegment",
                             "PhysicsEngine",
                             "RigidBody",
                             "MassProperties",
                             "Forces",
                             "Force",
                             "GravityForce",
                             "DragForce",
                             "JointHinge",
                             "JointSpring",
                             "JointSlider",
                             "JointFixed",
                             "JointAngularMotor",
                             "Contact",
                             "CollisionTileMap",
                             "Cell",
                             "Tile",
                             "HUD",
                             "Control",
                             "Form",
                             "Button",
                             "RadioButton",
                             "NRectangle"})
    {
        if (Push(state, name))
            lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
    const std::pair<const char*, CollisionHandle> handles[] = {{"dynamicHandle", dynamicHandle},
                                                               {"staticCircleHandle", staticCircleHandle},
                                                               {"staticSegmentHandle", staticSegmentHandle},
                                                               {"tileMapHandle", tileMapHandle}};
    for (const auto& [name, handle] : handles)
    {
        lua_pushnumber(state, handle);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
}
