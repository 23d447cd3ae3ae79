/*
 * Builds a connected set of live engine objects once and pushes any of them into a Lua state by
 * script class name. The constructor makes them in order of need: bodies before the joint and
 * contact between them, the player before its group, the form before its button. Push asks the
 * collision samples first and then its own table of push actions. Most actions push an object that
 * the samples hold, so the samples must outlive the scripts that use it, while several forces and
 * joints are made new for each push. SetGlobals runs a list of names through Push and leaves the
 * remaining globals to the base class.
 */
#include "tests/script/ScriptSamples.h"

#include <functional>
#include <lua.hpp>
#include <map>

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

using Math::Point2D;

// ZemRect takes top, left, right and bottom in that order, so rect has top 4, left 1, right 3 and
// bottom 2, with the top above the bottom as Y grows upwards.
ScriptSamples::ScriptSamples()
    : segment(Point2D(0, 0), Point2D(2, 2)), circle(Point2D(1, 1), 2.0f),
      ray(Point2D(0, 0), Math::Vector2D(1, 0)), line(Point2D(0, 1), Math::Vector2D(0, 1)), rect(4, 1, 3, 2)
{
    using namespace Physics2D;
    physics = Core::Pointer<PhysicsEngine>(new (__FILE__, __LINE__) PhysicsEngine());
    const MassProperties unit(1.0f, 1.0f, Point2D(0, 0));
    body = Core::Pointer<RigidBody>(new (__FILE__, __LINE__) RigidBody(unit, 0, nullptr, nullptr, nullptr));
    // No member keeps this second body; after the constructor it is reached through the physics
    // engine and the objects joined to it.
    Core::Pointer<RigidBody> other(new (__FILE__, __LINE__) RigidBody(unit, 1, nullptr, nullptr, nullptr));
    other->SetPosition(Point2D(4, 0));
    physics->AddRigidBody(body.Get());
    physics->AddRigidBody(other.Get());
    force = Core::Pointer<ConstantForce>(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1, 0), 0.0f));
    body->AddForce(force.Get());
    joint = Core::Pointer<JointNail>(new (__FILE__, __LINE__) JointNail());
    joint->SetWorldAxis(Math::Vector2D(1, 0));
    joint->SetWorldAnchors(Point2D(2, 0), Point2D(2, 0));
    // The numbers 1 and 2 name the two bodies, so both have to be in the engine before the joint
    // and the contact are added.
    physics->AddJoint(1, 2, joint.Get());
    // The values agree with the scene: the point (2, 0) is also the joint's anchor, midway between
    // the bodies at X = 0 and X = 4.
    contact = Core::Pointer<Contact>(new (__FILE__, __LINE__) Contact(
        Point2D(2, 0), Math::Vector2D(-1, 0), Point2D(0, 0), Point2D(4, 0), 0.01f, 0.2f, 0.5f, true));
    physics->AddContact(1, 2, contact.Get());

    // The input devices need the platform backend at this moment. A fixture that holds both must
    // therefore declare its backend before its samples, since members are constructed in order of
    // declaration.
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
    // This is the form's own part and not a separate object, so whatever a script does to the
    // button sample shows on the form too.
    button = form->GetCloseButton();
    control = new (__FILE__, __LINE__) GUI::Control(Point2D(10, 10), 50, 40);
    radio = new (__FILE__, __LINE__) GUI::RadioButton();
    form->AddControl(control);
    // Wrapped again as a pointer to the base class Control, because radio is held as a pointer to
    // RadioButton.
    form->AddControl(Core::Pointer<GUI::Control>(radio.Get()));
}

// Members are destroyed in reverse order of declaration, so radio, button, control and form let go
// of their objects before hud is destroyed.
ScriptSamples::~ScriptSamples() = default;

bool ScriptSamples::Push(lua_State* state, const std::string& className)
{
    // The collision samples are asked first, so a name known to both gives the collision object.
    if (CollisionSamples::Push(state, className))
        return true;
    // The table holds actions rather than values: only the chosen one runs, so one push happens
    // and no unused force or joint is made. The actions capture by reference, which is fine
    // because they run before this call returns. "Force" and "ConstantForce" share one object, as
    // do "Joint" and "JointNail".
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
             // The temporary pointer lets go at the end of this statement, so the object's life
             // beyond it rests on the hold taken on the script side. Each push makes another
             // object.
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
             // This joint and the other kinds made on the spot below are never added to the
             // physics engine and join no bodies, unlike the nail sample.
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
    };
    auto found = pushes.find(className);
    // An unknown name leaves before any action runs, so the stack is as the caller left it.
    if (found == pushes.end())
        return false;
    found->second();
    return true;
}

void ScriptSamples::SetGlobals(lua_State* state)
{
    // This list is kept apart from the table in Push: a class added there gets a global from this
    // loop only when it is named here as well. "ConstantForce", for example, can be pushed but is
    // not in the list.
    for (const char* name :
         {"Object",         "MouseImp",    "KeyboardImp", "LineSegment2D", "Circle2D",
          "Ray2D",          "Line2D",      "ZemRect",     "PhysicsEngine", "RigidBody",
          "MassProperties", "Forces",      "Force",       "GravityForce",  "DragForce",
          "JointHinge",     "JointSpring", "JointSlider", "JointFixed",    "JointAngularMotor",
          "Contact",        "HUD",         "Control",     "Form",          "Button",
          "RadioButton",    "NRectangle"})
    {
        // Setting the global pops the pushed value, which keeps the stack level. It must be
        // skipped when Push returns false, or it would take a value that belongs to the caller.
        if (Push(state, name))
            lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
    // Runs last, so where both set the same global the collision sample's value stays.
    CollisionSamples::SetGlobals(state);
}
