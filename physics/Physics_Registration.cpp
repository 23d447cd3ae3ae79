/*
 * Ties the name of each creatable physics class to a function that builds a default object of it,
 * so that code holding only a name can create the object. The names are looked up as text, and a
 * stored name must therefore keep its spelling here.
 */
#include "physics/Physics_Registration.h"

#include "foundation/core/Core_ClassRegistry.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D
{
namespace
{
// One instance per class gives the registry a plain function pointer; the class needs a default
// constructor. File and line passed to new are those of this template, the same for all classes.
template <class T> Core::Object* Create()
{
    return new (__FILE__, __LINE__) T();
}
} // namespace

void RegisterClasses()
{
    Core::ClassRegistry::Register("Physics2D::PhysicsEngine", &Create<PhysicsEngine>);
    Core::ClassRegistry::Register("Physics2D::ConstantForce", &Create<ConstantForce>);
    Core::ClassRegistry::Register("Physics2D::GravityForce", &Create<GravityForce>);
    Core::ClassRegistry::Register("Physics2D::DragForce", &Create<DragForce>);
    // A body made this way has no integrators until Load supplies them.
    Core::ClassRegistry::Register("Physics2D::RigidBody", &Create<RigidBody>);
    Core::ClassRegistry::Register("Physics2D::Contact", &Create<Contact>);
    Core::ClassRegistry::Register("Physics2D::JointNail", &Create<JointNail>);
    Core::ClassRegistry::Register("Physics2D::JointHinge", &Create<JointHinge>);
    Core::ClassRegistry::Register("Physics2D::JointSpring", &Create<JointSpring>);
    Core::ClassRegistry::Register("Physics2D::JointSlider", &Create<JointSlider>);
    // The registry's fixed joint corrects 70% of its drift per step.
    Core::ClassRegistry::Register("Physics2D::JointFixed", &Create<JointFixed>);
    Core::ClassRegistry::Register("Physics2D::JointAngularMotor", &Create<JointAngularMotor>);
    // RigidBody saves its integrators as objects of these classes, so loading a body relies on
    // them too.
    Core::ClassRegistry::Register("Physics2D::ODESolverEuler", &Create<ODESolverEuler>);
    Core::ClassRegistry::Register("Physics2D::ODESolverHeun", &Create<ODESolverHeun>);
    Core::ClassRegistry::Register("Physics2D::ODESolverRungeKuttaN4", &Create<ODESolverRungeKuttaN4>);
}
} // namespace Physics2D
