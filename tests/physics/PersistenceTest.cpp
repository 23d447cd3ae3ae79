/*
 * Checks that physics objects survive being written to a memory file and read back, and that
 * damaged records are refused. Write and Read turn objects into bytes and back, so tests can
 * compare worlds bit by bit, patch single fields or cut a record short. BuildWorld supplies a rich
 * simulated engine, while EngineRecord writes the engine layout by hand to produce contents an
 * engine would not write. Scale and static body are engine-wide, so the order in which engines are
 * built, loaded and destroyed matters. The patched offsets follow the record layout and must
 * change with it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/core/Core_String.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_ODESolverEuler.h"
#include "tests/physics/PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace
{
// Original and copy are stepped with this same value, since a different step length would spoil
// the byte comparison.
constexpr float kFrameTime = 1.0f / 60.0f;
using Bytes = std::vector<uint8_t>;

// The bytes are copied into a vector because the file and its buffer end with this function.
Bytes Write(Core::Object* object)
{
    Core::MemoryFile file;
    file.WriteObject(object);
    return Bytes(file.GetData(), file.GetData() + file.GetSize());
}

// Returns null when the bytes do not yield a T. The optional flag reports the file's own failure
// state, which tells a refused record from a null result.
template <class T> Core::Pointer<T> Read(const Bytes& bytes, bool* failed = nullptr)
{
    Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Core::Pointer<T> object = file.ReadObjectAs<T>();
    if (failed)
        *failed = file.HasFailed();
    return object;
}

// Each frame: a ground contact under every body below y = 0.5.
void GroundContactsUnderLowBodies(PhysicsEngine* engine, void*)
{
    // The list index is one less than the body id, and the slots of removed bodies stay in the
    // list as null, hence the + 1 and the null check below.
    const auto& bodies = engine->GetRigidBodyList();
    for (uint32_t i = 0; i < bodies.size(); ++i)
    {
        RigidBody* body = bodies[i].Get();
        if (!body || body->GetPosition().y > 0.5f)
            continue;
        const Math::Point2D& p = body->GetPosition();
        // The contact point lies 0.5 below the body's centre and the normal points up. A body at y
        // = 0.4 gives a depth of 0.5 - 0.4 = 0.1.
        engine->AddContact(i + 1, 0,
                           new (__FILE__, __LINE__)
                               Contact(Math::Point2D(p.x, p.y - 0.5f), Math::Vector2D(0.0f, 1.0f), p,
                                       Math::Point2D(), 0.5f - p.y, 0.3f, 0.5f, false));
    }
}

// One whole engine step. Worlds that are to be compared must go through the same two calls in the
// same order.
void Frame(PhysicsEngine* engine)
{
    engine->Update(kFrameTime);
    engine->PostCollisionUpdate(kFrameTime);
}

class PersistenceTest : public PhysicsTest::PhysicsFixture
{
protected:
    // A world with every kind of body, force and joint, a freed id and a
    // contact kept in the joint list, after a few frames of simulation.
    Core::Pointer<PhysicsEngine> BuildWorld()
    {
        Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
        engine->SetAccuracy(150);
        PhysicsEngine::SetScale(15.0f);
        engine->SetContactListUpdate(&GroundContactsUnderLowBodies);
        uint32_t ids[6];
        for (int i = 0; i < 6; ++i)
        {
            // Cycles through the four integration kinds: i % 4 gives 0, 1, 2, 3, 0, 1. The first
            // body also has inertia 0, so its inverse inertia is 0.
            ids[i] = engine->AddRigidBody(MakeBody(1.0f + i, 0.5f * i, i % 4));
            engine->SetRigidBodyPosition(ids[i], Math::Point2D(2.0f * i, 1.0f + 0.3f * i));
            engine->SetRigidBodyOrientation(ids[i], 10.0f * i);
            engine->AddRigidBodyForce(ids[i], new (__FILE__, __LINE__)
                                                  GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f));
        }
        engine->AddRigidBodyForce(ids[1], new (__FILE__, __LINE__) DragForce(0.2f, 0.01f));
        engine->AddRigidBodyForce(ids[2],
                                  new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1.0f, 0.0f), 0.5f));
        uint32_t index = 0;
        // The body already holds gravity at index 0 and the constant force at 1, so this one gets
        // 2. Removing it at once puts a freed force index into the record.
        engine->AddRigidBodyForce(ids[2], new (__FILE__, __LINE__) DragForce(0.1f, 0.0f), &index);
        engine->RemoveRigidBodyForce(ids[2], index);

        JointNail* spring = new (__FILE__, __LINE__) JointSpring();
        spring->SetWorldAxis(Math::Vector2D(1.0f, 0.0f));
        // The anchors are the places of the first two bodies, (0, 1) and (2, 1.3). They are world
        // points, so they are set before the bodies move.
        spring->SetWorldAnchors(Math::Point2D(0.0f, 1.0f), Math::Point2D(2.0f, 1.3f));
        spring->SetStiffness(30.0f);
        spring->SetDamping(1.0f);
        spring->SetAngleLimit(30.0f);
        engine->AddJoint(ids[0], ids[1], spring);
        JointNail* hinge = new (__FILE__, __LINE__) JointHinge();
        hinge->SetWorldAnchors(Math::Point2D(4.0f, 3.0f), Math::Point2D(4.0f, 3.0f));
        hinge->SetCorrectionFactor(0.2f);
        // Id 0 names no slot of the table. The joint's second side is bound to the static body
        // instead, as the round trip test confirms.
        engine->AddJoint(ids[2], 0, hinge);
        JointSlider* slider = new (__FILE__, __LINE__) JointSlider();
        slider->SetDirection(Math::Vector2D(1.0f, 0.0f));
        slider->SetCorrectionFactor(0.3f);
        engine->AddJoint(ids[3], ids[4], slider);
        engine->AddJoint(ids[4], ids[5], new (__FILE__, __LINE__) JointFixed());
        JointAngularMotor* motor = new (__FILE__, __LINE__) JointAngularMotor();
        motor->SetTargetSpeed(2.0f);
        motor->SetMaximumTorque(3.0f);
        engine->AddJoint(ids[5], 0, motor);
        // Added through AddJoint and not AddContact, so it lives in the joint list, is saved with
        // it and survives the clearing of the contact list below.
        engine->AddJoint(ids[1], 0,
                         new (__FILE__, __LINE__)
                             Contact(Math::Point2D(2.0f, 0.8f), Math::Vector2D(0.0f, 1.0f),
                                     Math::Point2D(2.0f, 1.3f), Math::Point2D(), 0.0f, 0.2f, 0.4f, false));
        // Takes id 7 after the six bodies. Its removal leaves an empty slot and one freed id for
        // the record to carry.
        const uint32_t doomed = engine->AddRigidBody(MakeBody());
        engine->RemoveRigidBody(doomed);

        for (int frame = 0; frame < 30; ++frame)
            Frame(engine.Get());
        // The frame's contacts are rebuilt by the callback every frame and
        // are not part of the record.
        while (!engine->GetContactList().empty())
            engine->RemoveContact(engine->GetContactList().front().Get());
        return engine;
    }
};
} // namespace

TEST_F(PersistenceTest, WorldRoundTripsBitExactlyAndStepsTheSame)
{
    Core::Pointer<PhysicsEngine> original = BuildWorld();
    // BuildWorld adds six joints, the contact among them. A smaller count would mean that one was
    // dropped before saving.
    ASSERT_GT(original->GetJointList().size(), 5u);
    const Bytes saved = Write(original.Get());

    // The original goes on first: loading makes the copy's static body the
    // engine-wide one.
    for (int frame = 0; frame < 60; ++frame)
        Frame(original.Get());
    // Taken after 60 further frames, as the reference for the copy's own 60 frames at the end.
    const Bytes originalAfter = Write(original.Get());
    const uint32_t originalIterations = original->GetAccuracy();
    // The original is destroyed before the load, so what is needed from it has to be read above
    // this line.
    original = nullptr;

    PhysicsEngine::SetScale(1.0f); // the record brings it back
    // Starts as true so that the assertion below proves that Read really stored a success.
    bool failed = true;
    Core::Pointer<PhysicsEngine> copy = Read<PhysicsEngine>(saved, &failed);
    ASSERT_FALSE(failed);
    ASSERT_NE(copy, nullptr);
    // Compared before any step: a field that is written but not restored shows up here and not
    // only as drift later.
    EXPECT_EQ(Write(copy.Get()), saved);
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(copy->GetAccuracy(), originalIterations);
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), copy->GetOwnStaticBody());
    EXPECT_TRUE(copy->GetContactList().empty());
    ASSERT_EQ(copy->GetFreeIds().size(), 1u);
    EXPECT_EQ(copy->GetFreeIds().back(), 7u);
    for (const auto& joint : copy->GetJointList())
        EXPECT_TRUE(joint->GetBody1() && joint->GetBody2());

    // The callback is not part of the record and must be installed again. Without it the copy
    // would get no ground contacts and drift away from the original.
    copy->SetContactListUpdate(&GroundContactsUnderLowBodies);
    for (int frame = 0; frame < 60; ++frame)
        Frame(copy.Get());
    // State that influences a step but is missing from the record would make these bytes differ,
    // even if the comparison before stepping passed.
    EXPECT_EQ(Write(copy.Get()), originalAfter);
}

TEST_F(PersistenceTest, FreeIdsComeBackInTheirOrder)
{
    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
    for (int i = 0; i < 8; ++i)
        engine->AddRigidBody(MakeBody());
    // Freed in the order 4, 7, 2, the ids must come back as 2, 7, 4. With the eight slots full
    // again, the next body gets 9.
    engine->RemoveRigidBody(4);
    engine->RemoveRigidBody(7);
    engine->RemoveRigidBody(2);
    Core::Pointer<PhysicsEngine> copy = Read<PhysicsEngine>(Write(engine.Get()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->AddRigidBody(MakeBody()), 2u);
    EXPECT_EQ(copy->AddRigidBody(MakeBody()), 7u);
    EXPECT_EQ(copy->AddRigidBody(MakeBody()), 4u);
    EXPECT_EQ(copy->AddRigidBody(MakeBody()), 9u);
}

// While bodies are left out of its record, the engine writes the world of a
// twin from which they were removed, the smallest id last (given again
// first); a body a joint links is written all the same. The bodies stay,
// and once the leaving out ends the engine writes itself whole again.
TEST_F(PersistenceTest, BodiesLeftOutOfTheRecordAreWrittenAsRemoved)
{
    Core::Pointer<PhysicsEngine> engine = BuildWorld();
    Core::Pointer<PhysicsEngine> twin = BuildWorld();
    uint32_t ids[3] = {};
    // The first body takes the id that BuildWorld freed, so the ids are 7, 8 and 9. The twin must
    // give out the same ones for its bytes to be comparable.
    for (uint32_t& id : ids)
    {
        id = engine->AddRigidBody(MakeBody(2.0f));
        ASSERT_EQ(twin->AddRigidBody(MakeBody(2.0f)), id);
    }
    const Bytes whole = Write(engine.Get());
    // Id 9 goes first and 7 second, so 7 is on top of the freed ids. The reverse order would write
    // another free list and break the comparison.
    ASSERT_TRUE(twin->RemoveRigidBody(ids[2]));
    ASSERT_TRUE(twin->RemoveRigidBody(ids[0]));
    const Bytes removed = Write(twin.Get());

    // Bodies 7 and 9 are unlinked. Body 1 is held by the spring and the kept contact, so it must
    // be written although the filter names it.
    const RigidBody* leftOut[] = {engine->GetRigidBody(ids[0]), engine->GetRigidBody(ids[2]),
                                  engine->GetRigidBody(1)};
    // The filter refers to the local array by reference, so it must be cleared before this
    // function ends. It compares addresses, which picks out these very bodies.
    engine->LeaveOutOfRecord(
        [&leftOut](const RigidBody& body)
        { return std::find(std::begin(leftOut), std::end(leftOut), &body) != std::end(leftOut); });
    const Bytes written = Write(engine.Get());
    engine->LeaveOutOfRecord(nullptr);
    EXPECT_EQ(written, removed);
    EXPECT_EQ(Write(engine.Get()), whole);
    // Leaving out affects the bytes alone: the live engine must still hold the bodies under their
    // ids.
    for (const uint32_t id : ids)
        EXPECT_NE(engine->GetRigidBody(id), nullptr);

    Core::Pointer<PhysicsEngine> copy = Read<PhysicsEngine>(written);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRigidBody(ids[0]), nullptr);
    EXPECT_NE(copy->GetRigidBody(ids[1]), nullptr);
    EXPECT_NE(copy->GetRigidBody(1), nullptr) << "a body a joint links is left out";
    EXPECT_EQ(copy->AddRigidBody(MakeBody()), ids[0]);
    EXPECT_EQ(copy->AddRigidBody(MakeBody()), ids[2]);
}

// A body a joint links is written whether it is the joint's first body or
// its second (its removal would change the joint); a body no joint links is
// left out as if removed.
TEST_F(PersistenceTest, ABodyAJointLinksIsWrittenWhicheverOfItsBodiesItIs)
{
    const struct
    {
        const char* what;
        // Counts from zero, while ids start at 1, so value 2 means the body with id 3.
        size_t leftOut; // of the three bodies: the joint's first, its second, one unlinked
        bool written;
    } cases[] = {
        {"the joint's first body", 0, true},
        {"the joint's second body", 1, true},
        {"a body no joint links", 2, false},
    };
    // Called twice per case to get two equal engines, one to filter and one to remove from. It
    // uses EXPECT because gtest's ASSERT macros return without a value, which a lambda returning
    // an engine cannot do.
    auto build = []
    {
        Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(engine->AddRigidBody(MakeBody(2.0f)), static_cast<uint32_t>(i + 1));
        engine->AddJoint(1, 2, new (__FILE__, __LINE__) JointFixed());
        return engine;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint32_t id = static_cast<uint32_t>(c.leftOut + 1);
        Core::Pointer<PhysicsEngine> engine = build();
        const Bytes whole = Write(engine.Get());
        Core::Pointer<PhysicsEngine> twin = build();
        ASSERT_TRUE(twin->RemoveRigidBody(id));
        const Bytes removed = Write(twin.Get());

        const RigidBody* leftOut = engine->GetRigidBody(id);
        engine->LeaveOutOfRecord([leftOut](const RigidBody& body) { return &body == leftOut; });
        const Bytes written = Write(engine.Get());
        engine->LeaveOutOfRecord(nullptr);
        // A linked body makes the filter a no-op, so the whole record is expected. Only for the
        // unlinked body must the bytes match the twin's.
        EXPECT_TRUE(written == (c.written ? whole : removed));
        Core::Pointer<PhysicsEngine> copy = Read<PhysicsEngine>(written);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetRigidBody(id) != nullptr, c.written);
        // The joint links bodies 1 and 2 in each case, so it must survive whether or not body 3 is
        // written.
        EXPECT_EQ(copy->GetJointList().size(), 1u);
    }
}

TEST_F(PersistenceTest, LoadedForcesActOnTheirBodyAgain)
{
    Core::Pointer<RigidBody> body = MakeBody(2.0f, 1.0f, RigidBody::kHeun);
    body->SetPosition(Math::Point2D(1.0f, 2.0f));
    body->SetVelocity(Math::Vector2D(3.0f, 0.0f));
    body->AddForce(new (__FILE__, __LINE__) DragForce(0.5f, 0.0f));
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0.0f, 1.0f), 0.0f));
    // Leaves slot 1 empty with its index freed, so the record has to restore the free list as well
    // as the live force.
    body->RemoveForce(1);
    Core::Pointer<RigidBody> copy = Read<RigidBody>(Write(body.Get()));
    ASSERT_NE(copy, nullptr);
    // The back pointer must name the loaded body. If it stayed null the drag would have no
    // velocity to act on.
    EXPECT_EQ(copy->GetForces().GetSlots()[0]->GetBody(), copy.Get());
    EXPECT_EQ(copy->GetForces().GetFreeIndices().size(), 1u);
    EXPECT_EQ(copy->GetVelocityIntegrator()->GetBody(), copy.Get());
    for (int i = 0; i < 10; ++i)
    {
        // Both bodies go through the same calls, forces summed first and integrated second, so
        // that their bytes can be compared afterwards.
        for (RigidBody* b : {body.Get(), copy.Get()})
        {
            b->AccumulateForces(kFrameTime);
            b->Integrate(kFrameTime);
        }
    }
    EXPECT_EQ(Write(copy.Get()), Write(body.Get()));
    EXPECT_LT(copy->GetVelocity().x, 3.0f); // the drag kept acting
}

TEST_F(PersistenceTest, SavingOutsideAPassWritesAZeroPassByte)
{
    Core::Pointer<Joint> motor = new (__FILE__, __LINE__) JointAngularMotor();
    motor->SetBody1(MakeBody());
    motor->SetBody2(MakeBody());
    const Bytes bytes = Write(motor.Get());
    // Bytes before the joint's own fields: a presence byte, a 4-byte name length, the 28
    // characters of the name and a 4-byte object id, 37 in total.
    const size_t header = 1 + 4 + std::strlen("Physics2D::JointAngularMotor") + 4;
    // The 17 bytes skipped are 4 for the kind, 4 + 4 for the row counts, 1 for the active flag and
    // 4 for the factor.
    EXPECT_EQ(bytes[header + 17], 0); // after kind, both row counts, active and the factor
    EXPECT_NE(Read<Joint>(bytes), nullptr);

    // A saved byte of 1 does not turn the next velocity solve into a position pass.
    Bytes marked = bytes;
    marked[header + 17] = 1;
    EXPECT_NE(Read<Joint>(marked), nullptr);
    EXPECT_FALSE(ConstraintSolver::IsPositionPass());
}

namespace
{
// The engine record written field by field, so a test can put in what no
// engine would write.
struct EngineRecord
{
    // Mass and inertia of 0 give inverses of 0, as a body that must not move needs.
    Core::Pointer<RigidBody> staticBody = MakeBody(0.0f, 0.0f);
    std::vector<uint32_t> freeIds; // most recently freed first
    // Entry i holds the body with id i + 1, and a null entry is a freed id. The type is Object so
    // that a test can put something else here.
    std::vector<Core::Pointer<Core::Object>> slots;
    std::vector<Core::Pointer<Core::Object>> joints;
    uint32_t iterations = 75;
    float maximumStep = 0.02f;
    float scale = 1.0f;
    // When set, it writes the static body's place in the record itself, and staticBody is then
    // ignored.
    std::function<void(Core::File&)> staticOverride;
    // Counts written in place of the real ones, when not 0.
    uint32_t freeCount = 0;
    uint32_t slotCount = 0;

    // Writes the fields in the order the engine reads them. The loader has no field names to go
    // by, so a change to the engine's layout must be repeated here.
    Bytes Write() const
    {
        Core::MemoryFile file;
        // Starts as WriteObject does for an object: a presence byte, the class name and an object
        // id. The record tag follows as the first of the engine's own fields.
        file.WriteByte(1);
        Core::WriteCoreString(file, Core::String(std::string("Physics2D::PhysicsEngine")));
        file.WriteUInt32(1000);
        file.WriteUInt32(PhysicsEngine::kRecordTag);
        if (staticOverride)
            staticOverride(file);
        else
            file.WriteObject(staticBody.Get());
        // An override changes the written count but not the entries that follow, so the loader is
        // promised more than the file holds.
        file.WriteUInt32(freeCount ? freeCount : static_cast<uint32_t>(freeIds.size()));
        for (uint32_t id : freeIds)
            file.WriteUInt32(id);
        file.WriteUInt32(slotCount ? slotCount : static_cast<uint32_t>(slots.size()));
        for (const auto& slot : slots)
            file.WriteObject(slot.Get());
        file.WriteUInt32(0);
        file.WriteUInt32(static_cast<uint32_t>(joints.size()));
        for (const auto& joint : joints)
            file.WriteObject(joint.Get());
        file.WriteUInt32(iterations);
        file.WriteByte(0);
        file.WriteFloat(1.0f);
        file.WriteUInt32(500);
        file.WriteUInt32(25);
        // Only the maximum step and the scale can be changed by a test. The other values are fixed
        // and equal in each record.
        for (float value : {3.4028235e38f, 0.0f, 0.0f, maximumStep, scale, 1e-10f})
            file.WriteFloat(value);
        return Bytes(file.GetData(), file.GetData() + file.GetSize());
    }
};

// Either body may be null. The caller takes over the returned joint and has to put it into a
// Core::Pointer.
Joint* JointBetween(RigidBody* body1, RigidBody* body2)
{
    JointNail* nail = new (__FILE__, __LINE__) JointNail();
    nail->SetBody1(body1);
    nail->SetBody2(body2);
    return nail;
}
} // namespace

TEST_F(PersistenceTest, BadEngineRecordsFailTheLoad)
{
    // Each change is applied to a fresh record known to load, so a refusal can be traced to that
    // single change.
    struct Case
    {
        const char* what;
        std::function<void(EngineRecord&)> change;
    };
    const Case cases[] = {
        {"no static body", [](EngineRecord& r) { r.staticBody = nullptr; }},
        {"a force as the static body",
         [](EngineRecord& r)
         {
             r.staticOverride = [](Core::File& f)
             {
                 Core::Pointer<Force> force = new (__FILE__, __LINE__) GravityForce();
                 f.WriteObject(force.Get());
             };
         }},
        {"a force in a body slot",
         [](EngineRecord& r) { r.slots[1] = new (__FILE__, __LINE__) DragForce(); }},
        {"a body in the joint list", [](EngineRecord& r) { r.joints.push_back(MakeBody()); }},
        {"a null joint", [](EngineRecord& r) { r.joints.push_back(nullptr); }},
        {"a joint without bodies",
         [](EngineRecord& r) { r.joints.push_back(JointBetween(nullptr, nullptr)); }},
        {"free id 0", [](EngineRecord& r) { r.freeIds = {0}; }},
        {"free id past the table", [](EngineRecord& r) { r.freeIds = {4}; }},
        {"free id of a live body", [](EngineRecord& r) { r.freeIds = {1}; }},
        {"free id twice",
         [](EngineRecord& r) {
             // One 2 would be right, since slot 2 is empty. The repetition is the error, because
             // the same id would be handed out to two bodies.
             r.freeIds = {2, 2};
         }},
        {"a huge free-id count", [](EngineRecord& r) { r.freeCount = 0xFFFFFFFFu; }},
        {"a huge slot count", [](EngineRecord& r) { r.slotCount = 0x40000000u; }},
        {"scale 0", [](EngineRecord& r) { r.scale = 0.0f; }},
        {"maximum step 0", [](EngineRecord& r) { r.maximumStep = 0.0f; }},
        {"negative maximum step", [](EngineRecord& r) { r.maximumStep = -1.0f; }},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        EngineRecord record;
        // Ids 1 and 3 are live and 2 is empty, so 2 is the one valid free id. In the cases above,
        // 1 names a live body and 4 lies past the three slots.
        record.slots = {MakeBody(), nullptr, MakeBody()};
        record.freeIds = {2};
        record.joints.push_back(JointBetween(MakeBody(), nullptr));
        {
            // The unchanged record loads, with the missing joint side bound to
            // the loaded static body.
            Core::Pointer<PhysicsEngine> good = Read<PhysicsEngine>(record.Write());
            ASSERT_NE(good, nullptr);
            EXPECT_EQ(good->GetJointList()[0]->GetBody2(), good->GetOwnStaticBody());
        }
        c.change(record);
        Bytes bytes = record.Write();
        // Set after the good load, which brought the scale to the record's 1. A value of 3 makes
        // it visible if the failed load overwrites it.
        PhysicsEngine::SetScale(3.0f);
        // Built after the good engine is gone and kept alive through the failed load, so its
        // static body is a legitimate value for the check below.
        Core::Pointer<PhysicsEngine> live = new (__FILE__, __LINE__) PhysicsEngine();
        bool failed = false;
        EXPECT_EQ(Read<PhysicsEngine>(bytes, &failed), nullptr) << c.what;
        EXPECT_TRUE(failed) << c.what;
        // Nothing of the failed load stays in the engine-wide values.
        EXPECT_EQ(PhysicsEngine::GetScale(), 3.0f) << c.what;
        // The engine-wide static body names no destroyed body.
        EXPECT_TRUE(PhysicsEngine::GetStaticBody() == nullptr ||
                    PhysicsEngine::GetStaticBody() == live->GetOwnStaticBody())
            << c.what;
    }
}

TEST_F(PersistenceTest, LoadedIterationCountsAreCapped)
{
    // Pairs of written and expected counts. 10001 is the first value to be cut to 10000, while 150
    // and 0 pass unchanged.
    const uint32_t cases[][2] = {{0xFFFFFFFFu, 10000u}, {10001u, 10000u}, {150u, 150u}, {0u, 0u}};
    for (const auto& c : cases)
    {
        EngineRecord record;
        record.iterations = c[0];
        Core::Pointer<PhysicsEngine> engine = Read<PhysicsEngine>(record.Write());
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->GetAccuracy(), c[1]);
    }
}

namespace
{
// The largest size_t, which cannot be the offset of a match.
constexpr size_t kNotFound = ~size_t{0};

// Returns the first match at or after from. Testing i + length against the size keeps memcmp
// inside the buffer and handles a text longer than the rest.
size_t Find(const Bytes& bytes, const char* text, size_t from = 0)
{
    const size_t length = std::strlen(text);
    for (size_t i = from; i + length <= bytes.size(); ++i)
        if (std::memcmp(&bytes[i], text, length) == 0)
            return i;
    return kNotFound;
}

// Overwrites four bytes in the machine's own byte order, which must be the file's order too. The
// caller has to make sure that four bytes exist at the offset.
void PutUInt32(Bytes& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}
} // namespace

TEST_F(PersistenceTest, BadBodyAndJointRecordsFailTheLoad)
{
    // A Heun body with a force in slot 0 and slot 1 freed.
    Core::Pointer<RigidBody> body = MakeBody(1.0f, 1.0f, RigidBody::kHeun);
    body->AddForce(new (__FILE__, __LINE__) GravityForce());
    body->AddForce(new (__FILE__, __LINE__) DragForce());
    body->RemoveForce(1);
    const Bytes bodyBytes = Write(body.Get());
    // Offset of the body's first own field, past the object header: 1 + 4 + 20 + 4 = 29.
    const size_t bodyFields = 1 + 4 + std::strlen("Physics2D::RigidBody") + 4;
    const size_t integrator = Find(bodyBytes, "Physics2D::ODESolverHeun");
    ASSERT_NE(integrator, kNotFound);
    // Steps back from the integrator's name over its 4-byte length and presence byte, then over
    // the 4-byte kind stored just before that entry.
    const size_t kindAt = integrator - 4 - 1 - 4;
    // The state's value count follows the integrator's name and its 4-byte object id.
    const size_t stateLengthAt = integrator + std::strlen("Physics2D::ODESolverHeun") + 4;

    Core::Pointer<Joint> joint = JointBetween(MakeBody(), MakeBody());
    const Bytes jointBytes = Write(joint.Get());
    const size_t jointFields = 1 + 4 + std::strlen("Physics2D::JointNail") + 4;

    // bytes is a reference to one of the two saved records, which must outlive the table. The loop
    // patches a copy.
    struct Case
    {
        const char* what;
        const Bytes& bytes;
        size_t at;
        uint32_t value;
    };
    // The free index count lies 24 bytes into the body's fields and the first index 4 bytes later.
    // The saved index is 1, so 0 names the live gravity force and 2 lies past the two slots.
    const Case cases[] = {
        {"Euler kind with Heun integrators", bodyBytes, kindAt, 0},
        {"Runge-Kutta kind with Heun integrators", bodyBytes, kindAt, 2},
        {"no-integration kind with integrators", bodyBytes, kindAt, 3},
        {"a state of four values", bodyBytes, stateLengthAt, 4},
        {"a state of no values", bodyBytes, stateLengthAt, 0},
        {"a free force index of a live force", bodyBytes, bodyFields + 24 + 4, 0},
        {"a free force index past the slots", bodyBytes, bodyFields + 24 + 4, 2},
        {"a huge free force index count", bodyBytes, bodyFields + 24, 0x7FFFFFFFu},
        {"a nail of three base rows", jointBytes, jointFields + 4, 3},
        {"a nail of a thousand base rows", jointBytes, jointFields + 4, 1000},
    };
    {
        // The unpatched records must load first. Otherwise the refusals below could come from
        // something other than the patched field.
        Core::Pointer<RigidBody> good = Read<RigidBody>(bodyBytes);
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(Write(good.Get()), bodyBytes);
        ASSERT_NE(Read<Joint>(jointBytes), nullptr);
    }
    for (const Case& c : cases)
    {
        Bytes bad = c.bytes;
        PutUInt32(bad, c.at, c.value);
        bool failed = false;
        // Read as plain Object so that one loop serves bodies and joints, and so that a null
        // result cannot come from asking for the wrong type.
        EXPECT_EQ(Read<Core::Object>(bad, &failed), nullptr) << c.what;
        EXPECT_TRUE(failed) << c.what;
    }
}

TEST_F(PersistenceTest, EveryTruncatedWorldFailsCleanly)
{
    Core::Pointer<PhysicsEngine> original = BuildWorld();
    const Bytes saved = Write(original.Get());
    const float scale = PhysicsEngine::GetScale();
    // Runs from an empty file to one byte short of the whole. The full length is left out because
    // it would load.
    for (size_t length = 0; length < saved.size(); ++length)
    {
        const Bytes cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(length));
        bool failed = false;
        // ASSERT stops at the first bad length, since one fault could otherwise be reported for
        // thousands of lengths.
        ASSERT_EQ(Read<PhysicsEngine>(cut, &failed), nullptr) << length;
        ASSERT_TRUE(failed) << length;
    }
    EXPECT_EQ(PhysicsEngine::GetScale(), scale);
}

TEST_F(PersistenceTest, AnIntegratorOfAnotherBodyFailsTheLoad)
{
    // Body 2's velocity integrator turned into a back reference to body 1's:
    // it would step with whichever body bound it last.
    Core::Pointer<PhysicsEngine> engine = new (__FILE__, __LINE__) PhysicsEngine();
    engine->AddRigidBody(MakeBody());
    engine->AddRigidBody(MakeBody());
    const Bytes saved = Write(engine.Get());
    const char* name = "Physics2D::ODESolverEuler";
    const size_t nameLength = std::strlen(name);
    std::vector<size_t> found;
    // Searching on from at + 1 moves past the match just found, so the loop collects the offsets
    // in ascending order.
    for (size_t at = Find(saved, name); at != kNotFound; at = Find(saved, name, at + 1))
        found.push_back(at);
    ASSERT_EQ(found.size(), 6u); // the static body's, body 1's and body 2's
    // Each body has two integrators, so entries 0 and 1 are the static body's, 2 and 3 body 1's,
    // and 4 and 5 body 2's. The entry begins 5 bytes before its name.
    const size_t entryStart = found[4] - 4 - 1;
    // The header takes 1 + 4 + 25 + 4 = 34 bytes, followed by two arrays of a 4-byte count and
    // three floats, and 4 more bytes: 34 + 32 + 4 = 70.
    const size_t entryLength = 1 + 4 + nameLength + 4 + (4 + 12) * 2 + 4;
    Bytes shared(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(entryStart));
    // Presence, name and id of body 1's velocity integrator.
    shared.insert(shared.end(), saved.begin() + static_cast<std::ptrdiff_t>(found[2] - 4 - 1),
                  saved.begin() + static_cast<std::ptrdiff_t>(found[2] + nameLength + 4));
    // The rest follows straight after the borrowed header. An object id seen before carries no
    // fields, so the 36 bytes after the old header must be dropped, or the reader would take them
    // for the next entry.
    shared.insert(shared.end(), saved.begin() + static_cast<std::ptrdiff_t>(entryStart + entryLength),
                  saved.end());

    bool failed = false;
    EXPECT_EQ(Read<PhysicsEngine>(shared, &failed), nullptr);
    EXPECT_TRUE(failed);
    // The untouched bytes still load, so the refusal above is due to the shared integrator alone.
    EXPECT_NE(Read<PhysicsEngine>(saved), nullptr);
}
