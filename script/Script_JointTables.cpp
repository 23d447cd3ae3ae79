// Script words of joints ("Joint"), answered also by every joint kind and by
// "Contact", which have no table of their own.
#include "physics/Physics_Contact.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace JointTablesLocal
{
namespace
{
using namespace Physics2D;

// Active when the argument is true or a number other than 0.
int SetActive(lua_State* state, Joint& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetActive(lua_isboolean(state, 1) ? ToBool(state, 1) : luaL_checknumber(state, 1) != 0.0);
    return 0;
}

// The active flag as 0 or 1 ("IsLimit" gives the same).
int IsActive(lua_State* state, Joint& self)
{
    lua_pushnumber(state, self.IsActive() ? 1 : 0);
    return 1;
}

template <RigidBody* (Joint::*Get)() const> int GetBody(lua_State* state, Joint& self)
{
    PushObjectOrNil(state, (self.*Get)());
    return 1;
}

const ScriptMethodEntry kJointWords[] = {
    {"SetActive", &Bound<Joint, SetActive>},
    {"IsActive", &Bound<Joint, IsActive>},
    {"IsLimit", &Bound<Joint, IsActive>},
    {"GetBody1", &Bound<Joint, GetBody<&Joint::GetBody1>>},
    {"GetBody2", &Bound<Joint, GetBody<&Joint::GetBody2>>},
    {nullptr, nullptr},
};

const ScriptClass kJointClasses[] = {
    {"Joint", nullptr, &ResolveCounted<Joint>, kJointWords, nullptr},
    {"JointNail", "Joint", &ResolveCounted<JointNail>, nullptr, nullptr},
    {"JointHinge", "Joint", &ResolveCounted<JointHinge>, nullptr, nullptr},
    {"JointSpring", "Joint", &ResolveCounted<JointSpring>, nullptr, nullptr},
    {"JointSlider", "Joint", &ResolveCounted<JointSlider>, nullptr, nullptr},
    {"JointFixed", "Joint", &ResolveCounted<JointFixed>, nullptr, nullptr},
    {"JointAngularMotor", "Joint", &ResolveCounted<JointAngularMotor>, nullptr, nullptr},
    {"Contact", "Joint", &ResolveCounted<Contact>, nullptr, nullptr},
};
} // namespace
} // namespace JointTablesLocal

void AddJointTables()
{
    using namespace JointTablesLocal;
    for (const ScriptClass& scriptClass : kJointClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
