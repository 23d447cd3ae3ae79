// The physics engine's words, driven from scripts.
#include <gtest/gtest.h>

#include "foundation/pal/PAL_FakeBackend.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/script/ScriptSamples.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using Physics2D::PhysicsEngine;

// Drives a sample physics world through its Lua words and checks both what the script gets back
// and what the C++ objects then hold. The samples supply the globals the chunks name, such as
// PhysicsEngine, RigidBody and Contact, and must be set after the base set-up. Chunks within a
// test work on the same world, so later expectations build on earlier calls. Many words answer
// with 1 or 0 instead of a boolean, which is why the expected strings do too.
class PhysicsTablesTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the Lua state is ready to receive the sample globals.
        ScriptTest::SetUp();
        samples.SetGlobals(state);
    }

    // Declared before the samples, so it is constructed before them and destroyed after them; the
    // samples live entirely within the fake backend.
    PAL::FakeBackendScope backend;
    ScriptSamples samples;
};

TEST_F(PhysicsTablesTest, BodiesById)
{
    // Velocities by id are scaled on the way in and out.
    Run("PhysicsEngine:SetScale(15)");
    // The getter fills the table it is given and returns 1. For the unknown id 9 it returns 0 and
    // leaves the table alone, so X still reads 1.
    EXPECT_EQ(Values("local ok = PhysicsEngine:SetRigidBodyVelocity(1, { X = 1, Y = 2 }) "
                     "local v = { X = 0, Y = 0 } "
                     "return ok, PhysicsEngine:GetRigidBodyVelocity(1, v), v.X, v.Y, "
                     "PhysicsEngine:GetRigidBodyVelocity(9, v), v.X"),
              (std::vector<std::string>{"1", "1", "1", "2", "0", "1"}));
    // The engine side holds the scaled numbers: 1 * 15 = 15 and 2 * 15 = 30. The getter divided
    // them back to 1 and 2.
    EXPECT_EQ(samples.body->GetVelocity().x, 15.0f);
    EXPECT_EQ(samples.body->GetVelocity().y, 30.0f);

    // Ids start at 1 and the sample world has two bodies, so 0 and 3 both give nil.
    EXPECT_EQ(Values("return PhysicsEngine:GetRigidBody(0), PhysicsEngine:GetRigidBody(3), "
                     "getmetatable(PhysicsEngine:GetRigidBody(2))"),
              (std::vector<std::string>{"nil", "nil", "RigidBody"}));
    // Freed ids are absent from the list.
    EXPECT_EQ(Values("PhysicsEngine:RemoveRigidBody(1) local list = PhysicsEngine:GetRigidBodyList() "
                     "return list[1], getmetatable(list[2]), select('#', PhysicsEngine:GetRigidBodyList())"),
              (std::vector<std::string>{"nil", "RigidBody", "1"}));
    // The removed body stays whole for the script that holds it.
    EXPECT_EQ(Values("RigidBody:SetPosition({ X = 2, Y = 0 }) return RigidBody:GetPosition().X"),
              (std::vector<std::string>{"2"}));
}

TEST_F(PhysicsTablesTest, EngineSettings)
{
    struct Case
    {
        // Pasted as text between the call's brackets, so an empty string makes a call with no
        // argument.
        const char* accuracy;
        uint32_t iterations;
    };
    // Accuracy is held between 10 and 10000 and loses its fraction: 5 and -3 give 10, 11.9 gives
    // 11. 1e12 would not fit uint32_t and still gives 10000. That last row also leaves the 10000
    // read further down.
    for (const Case& c : {Case{"", 10}, Case{"5", 10}, Case{"11.9", 11}, Case{"-3", 10}, Case{"1e12", 10000}})
    {
        Run(std::string("PhysicsEngine:SetAccuracy(") + c.accuracy + ")");
        EXPECT_EQ(samples.physics->GetAccuracy(), c.iterations) << c.accuracy;
    }
    Run("PhysicsEngine:SetScale(0) PhysicsEngine:SetMaximumSimulationStep(-1) "
        "PhysicsEngine:SetMaximumSimulationStep()");
    // A scale of 0 is not stored, and neither a negative step nor a missing one moves the step
    // from 0.02.
    EXPECT_EQ(PhysicsEngine::GetScale(), 1.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
    // The step is formatted because 0.05 held as a float is not exactly 0.05 once Lua sees it as a
    // double.
    EXPECT_EQ(Values("PhysicsEngine:SetMaximumSimulationStep(0.05) "
                     "return string.format('%.3f', PhysicsEngine:GetMaximumSimulationStep()), "
                     "PhysicsEngine:GetAccuracy(), getmetatable(PhysicsEngine:GetStaticBody())"),
              (std::vector<std::string>{"0.050", "10000", "RigidBody"}));
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.05f);
    // Words bound to the shared do-nothing word return nothing.
    EXPECT_EQ(Values("return select('#', PhysicsEngine:CloneRigidBody(1)), select('#', RigidBody:GetData()), "
                     "select('#', Forces:UpdateForces(1))"),
              (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(PhysicsTablesTest, JointsAndContacts)
{
    // Counted before the calls, so the checks below do not depend on how many contacts the samples
    // bring.
    const size_t contacts = samples.physics->GetContactList().size();
    // With no body on either side nothing is added: the result holds no object.
    EXPECT_EQ(Values("local c = PhysicsEngine:AddContact(0, 0, Contact) "
                     "return getmetatable(c), pcall(c.IsLimit, c)"),
              (std::vector<std::string>{"Contact", "false",
                                        "IsLimit needs a Joint: call it as object:IsLimit(...)"}));
    // The refused call still returned something with the Contact metatable, but a word called on
    // it raises an error, which pcall catches.
    EXPECT_EQ(samples.physics->GetContactList().size(), contacts);
    // One real body is enough for a joint, and GetBody2 still gives an object for id 0.
    // SetActive(2) reads back as 1, so the flag is reduced to 0 or 1.
    EXPECT_EQ(Values("local j = PhysicsEngine:AddJoint(1, 0, JointFixed) "
                     "j:SetActive(false) local a = j:IsActive() j:SetActive(2) "
                     "return getmetatable(j), a, j:IsActive(), j:IsLimit(), j:GetBody2() ~= nil"),
              (std::vector<std::string>{"Joint", "0", "1", "1", "true"}));
    // The sample joint and the one just added.
    EXPECT_EQ(samples.physics->GetJointList().size(), 2u);
    Run("PhysicsEngine:RemoveJoint(JointFixed) PhysicsEngine:RemoveContact(Contact)");
    EXPECT_EQ(samples.physics->GetJointList().size(), 1u);
    EXPECT_EQ(samples.physics->GetContactList().size(), contacts - 1);
}

// Orientation is in degrees: at 90 the matrix has sin 90 = 1 in Ma10, while Ma02 and Ma12 hold the
// position. They still read 3 and 4 after SetPosition(7), so the number was ignored.
TEST_F(PhysicsTablesTest, BodiesMassesAndForces)
{
    // Setting the properties copies them: raising the script's mass to 8 afterwards leaves the
    // body at 4, with inverse 0.25. An inertia of 0 gives an inverse of 0, not a division by zero.
    EXPECT_EQ(
        Values("local m = RigidBody:GetMassProperties() m:SetMass(4) m:SetInertia(0) "
               "RigidBody:SetMassProperties(m) m:SetMass(8) "
               "local mine = RigidBody:GetMassProperties() "
               "return mine:GetMass(), mine:GetInverseMass(), mine:GetInverseInertia(), getmetatable(m)"),
        (std::vector<std::string>{"4", "0.25", "0", "MassProperties"}));
    EXPECT_EQ(samples.body->GetMassProperties().GetMass(), 4.0f);

    // Position and velocity take only tables; the matrix is row by row.
    EXPECT_EQ(
        Values(
            "RigidBody:SetPosition({ X = 3, Y = 4 }) RigidBody:SetPosition(7) RigidBody:SetOrientation(90) "
            "local m = RigidBody:GetMatrix() "
            "return m.Ma02, m.Ma12, m.Ma22, string.format('%.3f', m.Ma10), "
            "string.format('%.3f', RigidBody:GetOrientation())"),
        (std::vector<std::string>{"3", "4", "1", "1.000", "90.000"}));

    // Forces: indices, removal as 1/0, and their own words.
    EXPECT_EQ(Values("local i = RigidBody:AddForce(GravityForce) "
                     "return i, RigidBody:RemoveForce(i), RigidBody:RemoveForce(i), "
                     "getmetatable(Force:GetBody()), GravityForce:GetBody(), Force:GetVector().X"),
              (std::vector<std::string>{"1", "1", "0", "RigidBody", "nil", "1"}));
    // AddForce answers with the index of the new force and RemoveAllForces with 1; RemoveForce
    // without an index returns nothing.
    EXPECT_EQ(
        Values("return Forces:AddForce(DragForce), getmetatable(Forces:GetBody()), Forces:RemoveAllForces(), "
               "select('#', Forces:RemoveForce())"),
        (std::vector<std::string>{"1", "RigidBody", "1", "0"}));
}
} // namespace
