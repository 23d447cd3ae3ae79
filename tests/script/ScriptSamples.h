#pragma once

// One live object of every script class this engine registers, wired the way
// the engine wires them: the collision samples (CollisionSamples.h); a physics engine with two bodies, a
// force, a joint and a contact; a remote mouse and keyboard; free shapes and records; a session object
// without a session, a player, a group and an announcement; a HUD with a form holding its close button, a
// radio button and a plain control. Tests and the script fuzz target push them into a state.

#include <memory>
#include <string>

#include "foundation/core/Core_Pointer.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_Line2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Ray2D.h"
#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_RadioButton.h"
#include "network/Zemira_ZemNet.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/script/CollisionSamples.h"

struct lua_State;

class ScriptSamples : public CollisionSamples
{
public:
    // Needs a platform backend for the input devices (tests install the fake one).
    ScriptSamples();
    ~ScriptSamples();
    ScriptSamples(const ScriptSamples&) = delete;
    ScriptSamples& operator=(const ScriptSamples&) = delete;

    // Pushes the sample of a script class; false (nothing pushed) when there is none.
    bool Push(lua_State* state, const std::string& className);
    // Every sample as a global named after its class, plus the numbers
    // "dynamicHandle", "staticCircleHandle", "staticSegmentHandle" and
    // "tileMapHandle".
    void SetGlobals(lua_State* state);

    Core::Pointer<Physics2D::PhysicsEngine> physics;
    Core::Pointer<Physics2D::RigidBody> body;
    Core::Pointer<Physics2D::ConstantForce> force;
    Core::Pointer<Physics2D::JointNail> joint;
    Core::Pointer<Physics2D::Contact> contact;
    Core::Pointer<Input::Mouse> mouse;
    Core::Pointer<Input::Keyboard> keyboard;
    Core::Pointer<Core::Object> object;

    std::unique_ptr<GUI::HUD> hud;
    Core::Pointer<GUI::Form> form;
    Core::Pointer<GUI::Control> control;
    Core::Pointer<GUI::Button> button;
    Core::Pointer<GUI::RadioButton> radio;
    GUI::NRectangle rectangle{1, 2, 3, 4};

    Math::LineSegment2D segment;
    Math::Circle2D circle;
    Math::Ray2D ray;
    Math::Line2D line;
    Collision2D::ZemRect rect;

    Zemira::ZemNet network;
    Core::Pointer<Zemira::ZemPlayer> player;
    Core::Pointer<Zemira::ZemGroup> group;
    Zemira::ZemBroadcast broadcast;
};
