#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/network/Zemira_NetworkFile.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_GameObject.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Test::ByteFixture;
using Zemira::NetworkFile;

Zemira::NetworkFile Over(const ByteFixture& bytes, const Zemira::NetworkObjects* prototypes = nullptr)
{
    return NetworkFile(bytes.data.data(), static_cast<uint32_t>(bytes.data.size()), prototypes);
}

// A game object that gives the class name of a class that is no game object.
class Impostor : public Zemira::GameObject
{
public:
    const char* GetClassName() const override { return "Zemira::Layer"; }
};

// The record of a default object: empty name, origin, no turn, unit scale,
// visible, no life, white, no identity, no script.
ByteFixture DefaultRecord()
{
    return ByteFixture()
        .Str("")
        .Floats({0, 0, 0, 0, 0, 1, 1})
        .U8(1)
        .Floats({0, 0, 0, 1, 1, 1, 1})
        .U32(0)
        .U32(0)
        .U8(0)
        .U8(0)
        .Str("")
        .U8(0)
        .U8(0);
}

struct StringCase
{
    const char* name;
    ByteFixture bytes;
    std::string expected;
    bool fails;
};

// A length of 0 keeps what the text held; a zero byte ends the text (the
// rest of its bytes are still read past); a length beyond the data fails
// the stream and leaves the text alone.
TEST(NetworkFileTest, ReadingTexts)
{
    const std::vector<StringCase> cases = {
        {"empty keeps the text", ByteFixture().U32(0), "kept", false},
        {"plain", ByteFixture().U32(3).Text("abc"), "abc", false},
        {"zero byte inside", ByteFixture().U32(5).Text(std::string("ab\0cd", 5)), "ab", false},
        {"past the end", ByteFixture().U32(9).Text("abc"), "kept", true},
    };
    for (const StringCase& c : cases)
    {
        NetworkFile file = Over(c.bytes);
        Core::String text = "kept";
        NetworkFile::ReadString(file, text);
        EXPECT_EQ(text, c.expected.c_str()) << c.name;
        EXPECT_EQ(file.HasFailed(), c.fails) << c.name;
        if (!c.fails)
        {
            EXPECT_EQ(file.GetRemaining(), 0u) << c.name;
        }
    }
}

TEST(NetworkFileTest, ANullObjectIsOneZeroByte)
{
    NetworkFile written;
    written.WriteObject(static_cast<Zemira::GameObject*>(nullptr));
    EXPECT_EQ(std::vector<uint8_t>(written.GetData(), written.GetData() + written.GetSize()),
              std::vector<uint8_t>{0});

    NetworkFile read = Over(ByteFixture().U8(0));
    EXPECT_EQ(read.ReadObject(), nullptr);
    EXPECT_FALSE(read.HasFailed());
}

// Objects are made only as game objects of a prototype's class; anything
// else fails the stream, because the record that follows cannot be skipped.
TEST(NetworkFileTest, ObjectsAreMadeOnlyAsGameObjectsOfAPrototypesClass)
{
    Zemira::ZemNet network;
    Zemira::NetworkObjects prototypes(network, nullptr);
    ASSERT_TRUE(prototypes.AddBaseNetObject(new (__FILE__, __LINE__) Zemira::GameObject(), "Ball"));
    ASSERT_TRUE(prototypes.AddBaseNetObject(new (__FILE__, __LINE__) Impostor(), "Fake"));

    const ByteFixture object = ByteFixture().U8(1).Str("Zemira::GameObject").Then(DefaultRecord());
    {
        NetworkFile file = Over(object, &prototypes);
        Core::Pointer<Core::Object> made(file.ReadObject());
        ASSERT_NE(dynamic_cast<Zemira::GameObject*>(made.Get()), nullptr);
        EXPECT_FALSE(file.HasFailed());
        EXPECT_EQ(file.GetRemaining(), 0u);
        EXPECT_EQ(made->GetReferenceCount(), 1) << "handed over at count 0";
    }

    struct Refused
    {
        const char* name;
        ByteFixture bytes;
        bool withPrototypes;
    };
    const std::vector<Refused> refused = {
        {"no keeper of prototypes", object, false},
        {"a registered class no prototype has",
         ByteFixture().U8(1).Str("Zemira::Level").Then(DefaultRecord()), true},
        {"a prototype's claimed class that is no game object",
         ByteFixture().U8(1).Str("Zemira::Layer").Then(DefaultRecord()), true},
        {"an unregistered class", ByteFixture().U8(1).Str("Nothing").Then(DefaultRecord()), true},
        {"a record cut short", ByteFixture().U8(1).Str("Zemira::GameObject").Str("Ball").F32(1), true},
    };
    for (const Refused& c : refused)
    {
        NetworkFile file = Over(c.bytes, c.withPrototypes ? &prototypes : nullptr);
        EXPECT_EQ(file.ReadObject(), nullptr) << c.name;
        EXPECT_TRUE(file.HasFailed()) << c.name;
    }
}
} // namespace
