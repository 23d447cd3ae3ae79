/*
 * Tests reference counting through Pointer, copying and cloning of objects, and their creation by
 * class name. Objects start at count zero and each Pointer that holds one adds to the count; the
 * last to let go deletes the object. Tracked keeps a static count of living instances, so a test
 * can see a deletion without touching the deleted object. A heap object that never meets a Pointer
 * has to be deleted by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"

namespace
{
using Core::Object;
using Core::Pointer;

// Counts its instances and can keep another object alive.
class Tracked : public Object
{
public:
    static int live;
    Tracked() { ++live; }
    // A copy must count itself, since its destructor will subtract one. The held pointer is not
    // copied, so a copy starts out holding nothing.
    Tracked(const Tracked& other) : Object(other), tag(other.tag) { ++live; }
    ~Tracked() override { --live; }
    Object* Clone() const override { return new (__FILE__, __LINE__) Tracked(*this); }
    const char* GetClassName() const override { return "Test::Tracked"; }
    uint32_t GetSize() const override { return sizeof(Tracked); }

    int tag = 0;
    Pointer<Object> held;
};
int Tracked::live = 0;

class DerivedWithoutOverrides : public Tracked
{
};

Object* CreateTracked()
{
    return new (__FILE__, __LINE__) Tracked();
}

TEST(Pointer, CountsHoldersAndDeletesAtZero)
{
    ASSERT_EQ(Tracked::live, 0);
    {
        auto* raw = new (__FILE__, __LINE__) Tracked();
        EXPECT_EQ(raw->GetReferenceCount(), 0);
        Pointer<Tracked> a(raw);
        EXPECT_EQ(raw->GetReferenceCount(), 1);
        {
            Pointer<Tracked> b = a;
            Pointer<Object> c(b);
            // The holders are a, b and c; a Pointer to the base class counts like the others.
            EXPECT_EQ(raw->GetReferenceCount(), 3);
        }
        EXPECT_EQ(raw->GetReferenceCount(), 1);
        // The count falls from 1 to 0 and the object is deleted at once, so raw must not be used
        // after this.
        a = nullptr;
        EXPECT_EQ(Tracked::live, 0);
        Pointer<Tracked> empty;
        Pointer<Tracked>& alias = empty;
        empty = alias; // releasing null does nothing
    }
    EXPECT_EQ(Tracked::live, 0);
}

TEST(Pointer, SelfAssignmentAtCountOneKeepsTheObject)
{
    Pointer<Tracked> a(new (__FILE__, __LINE__) Tracked());
    Tracked* raw = a.Get();
    // Releasing the old object first would take the count from 1 to 0 and delete the very object
    // being assigned.
    a = raw;
    Pointer<Tracked>& alias = a;
    a = alias;
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(raw->GetReferenceCount(), 1);
    a = nullptr;
    EXPECT_EQ(Tracked::live, 0);
}

TEST(Pointer, NewObjectIsCountedBeforeTheOldOneIsReleased)
{
    // The only holder of inner is outer; assigning inner over outer must not
    // free inner along with outer.
    Pointer<Object> p(new (__FILE__, __LINE__) Tracked());
    auto* outer = static_cast<Tracked*>(p.Get());
    outer->held = new (__FILE__, __LINE__) Tracked();
    Object* inner = outer->held.Get();
    ASSERT_EQ(inner->GetReferenceCount(), 1);
    p = inner;
    // Inner rises to 2 when p takes it, then outer is deleted and its held pointer lets go, which
    // leaves inner at 1 and one living instance out of two.
    EXPECT_EQ(Tracked::live, 1);
    EXPECT_EQ(p.Get(), inner);
    EXPECT_EQ(inner->GetReferenceCount(), 1);
    p = nullptr;
    EXPECT_EQ(Tracked::live, 0);
}

TEST(Object, CopiesAndClonesStartAtCountZero)
{
    Pointer<Tracked> source(new (__FILE__, __LINE__) Tracked());
    source->tag = 42;
    Pointer<Tracked> extra = source;
    // This copy is on the stack, so no Pointer may hold it: the last release would delete it.
    Tracked copy(*source);
    EXPECT_EQ(copy.GetReferenceCount(), 0);
    EXPECT_EQ(copy.tag, 42);

    Object* clone = source->Clone();
    EXPECT_EQ(clone->GetReferenceCount(), 0);
    EXPECT_STREQ(clone->GetClassName(), "Test::Tracked");
    EXPECT_EQ(static_cast<Tracked*>(clone)->tag, 42);
    delete clone;

    Pointer<Object> plain(new (__FILE__, __LINE__) Object());
    Pointer<Object> plainClone(plain->Clone());
    EXPECT_NE(plainClone.Get(), plain.Get());
    EXPECT_STREQ(plainClone->GetClassName(), "Object");
    EXPECT_EQ(plainClone->GetReferenceCount(), 1);
}

TEST(Object, SizeComesFromTheNearestOverride)
{
    DerivedWithoutOverrides derived;
    Object plain;
    // The derived class inherits GetSize, so the answer is the size of Tracked whatever the
    // derived class might add.
    EXPECT_EQ(derived.GetSize(), sizeof(Tracked));
    EXPECT_EQ(plain.GetSize(), sizeof(Object));
    EXPECT_EQ(plain.GetScriptEngine(), nullptr);
}

TEST(ClassRegistry, CreatesByNameFirstRegistrationWins)
{
    Core::ClassRegistry::Register("Test::Tracked", &CreateTracked);
    // Had this second factory replaced the first, Create would return null and the check below
    // would stop the test.
    Core::ClassRegistry::Register("Test::Tracked", []() -> Object* { return nullptr; });

    Pointer<Object> made(Core::ClassRegistry::Create("Test::Tracked"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetReferenceCount(), 1);
    EXPECT_STREQ(made->GetClassName(), "Test::Tracked");

    Object* plain = Core::ClassRegistry::Create("Object");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetReferenceCount(), 0);
    EXPECT_STREQ(plain->GetClassName(), "Object");
    delete plain;

    // A name must match in full: a different case, a missing letter or a trailing space gives
    // null, as do an empty and an unregistered name.
    for (const char* unknown : {"object", "Objec", "Object ", "", "Test::Missing"})
        EXPECT_EQ(Core::ClassRegistry::Create(unknown), nullptr) << unknown;
    EXPECT_EQ(Core::ClassRegistry::Create(nullptr), nullptr);
}

TEST(ClassRegistry, FindsNamesByContent)
{
    // The name a stream reads lives in a buffer of its own.
    char name[] = "Object";
    Object* made = Core::ClassRegistry::Create(name);
    ASSERT_NE(made, nullptr);
    delete made;
}
} // namespace
