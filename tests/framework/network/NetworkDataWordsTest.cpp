// "SaveNetworkData" and "LoadNetworkData": a script's own values in the
// network record its object is writing or reading.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/ByteFixture.h"

namespace
{
using Strings = std::vector<std::string>;
using ::Test::ByteFixture;

class NetworkDataWordsTest : public FrameworkTest::ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        sprite = new Zemira::Sprite();
        sprite->PushToLua(state);
        SetGlobalFromTop("sprite");
    }

    std::vector<uint8_t> Bytes(const Core::MemoryFile& file)
    {
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    Core::Pointer<Zemira::Sprite> sprite;
};

TEST_F(NetworkDataWordsTest, ValuesAreWrittenAsTagsAndPayloads)
{
    Core::MemoryFile file;
    sprite->SetNetworkFile(&file);
    Run("sprite:SaveNetworkData(5, 'abc', nil, true)");
    EXPECT_EQ(Bytes(file), ByteFixture()
                               .U32(4)
                               .Str("tnum")
                               .F64(5.0)
                               .Str("string")
                               .Str("abc")
                               .Str("nil")
                               .Str("tbool")
                               .U8(1)
                               .data);
}

// Functions, engine objects and tables of other classes keep their place in
// the count but carry nothing; a script thread is written as nil, so the
// reader never takes a following value's tag for it.
TEST_F(NetworkDataWordsTest, KindsThatDoNotTravelKeepTheCountRight)
{
    Core::MemoryFile file;
    sprite->SetNetworkFile(&file);
    Run("local p = CreatePoint() p.X = 1 p.Y = 2 "
        "sprite:SaveNetworkData(coroutine.create(function() end), print, p, { className = 'Other', X = 1 }, "
        "sprite, 2.5, "
        "{ className = 'Color', R = 0.5, G = 0, B = 1, A = 0.25 })");
    EXPECT_EQ(Bytes(file), ByteFixture()
                               .U32(7)
                               .Str("nil")
                               .Str("tfun")
                               .Str("ttable")
                               .Str("Point2D")
                               .F64(1)
                               .F64(2)
                               .Str("ttable")
                               .Str("Other")
                               .Str("tuser")
                               .Str("tnum")
                               .F64(2.5)
                               .Str("ttable")
                               .Str("Color")
                               .F64(0.5)
                               .F64(0)
                               .F64(1)
                               .F64(0.25)
                               .data);

    Core::MemoryFile reading(file.GetData(), file.GetSize());
    sprite->SetNetworkFile(&reading);
    EXPECT_EQ(Values("local a, p, n, c = sprite:LoadNetworkData() "
                     "return a, p.className, p.X, p.Y, n, c.className, c.R, c.A, select('#', "
                     "sprite:LoadNetworkData())"),
              (Strings{"nil", "Point2D", "1", "2", "2.5", "Color", "0.5", "0.25", "0"}));
}

TEST_F(NetworkDataWordsTest, ValuesComeBackInOrder)
{
    Core::MemoryFile file;
    sprite->SetNetworkFile(&file);
    Run("sprite:SaveNetworkData('first', 0 / 0 == 0, -7.25, '') sprite:SaveNetworkData(CreateVector())");
    Core::MemoryFile reading(file.GetData(), file.GetSize());
    sprite->SetNetworkFile(&reading);
    EXPECT_EQ(Values("return sprite:LoadNetworkData()"), (Strings{"first", "false", "-7.25", ""}));
    EXPECT_EQ(Values("local v = sprite:LoadNetworkData() return v.className, v.X"),
              (Strings{"Vector2D", "0"}));
}

// A table without a string className fails the call once its tag is
// written; without a stream or values nothing is written or read.
TEST_F(NetworkDataWordsTest, ABadTableFailsTheCallAndNoStreamDoesNothing)
{
    Core::MemoryFile file;
    sprite->SetNetworkFile(&file);
    EXPECT_NE(Error("sprite:SaveNetworkData({ X = 1 })"), "");
    EXPECT_EQ(Bytes(file), ByteFixture().U32(1).Str("ttable").data);
    EXPECT_NE(Error("sprite:SaveNetworkData({ className = 'Point2D', X = 'one' })"), "");

    // Unlike the record writer, the word converts a number className to text.
    Core::MemoryFile converted;
    sprite->SetNetworkFile(&converted);
    Run("sprite:SaveNetworkData({ className = 7 })");
    EXPECT_EQ(Bytes(converted), ByteFixture().U32(1).Str("ttable").Str("7").data);

    Core::MemoryFile empty;
    sprite->SetNetworkFile(&empty);
    Run("sprite:SaveNetworkData()");
    EXPECT_EQ(empty.GetSize(), 0u);
    sprite->SetNetworkFile(nullptr);
    Run("sprite:SaveNetworkData(1, 2)");
    EXPECT_EQ(Values("return sprite:LoadNetworkData()"), Strings{});
}

// Records cut short, counts beyond the record and tags no writer makes give
// the values that were whole (the stream never reads past its end).
TEST_F(NetworkDataWordsTest, DamagedRecordsGiveTheWholeValuesOnly)
{
    const struct
    {
        const char* what;
        ByteFixture bytes;
        Strings values;
    } cases[] = {
        {"empty", ByteFixture(), {}},
        {"count 0", ByteFixture().U32(0), {}},
        {"count beyond", ByteFixture().U32(0xFFFFFFFFu).Str("tnum").F64(3), {"3"}},
        {"cut payload", ByteFixture().U32(2).Str("tbool").U8(1).Str("tnum").U32(7), {"true"}},
        {"cut tag", ByteFixture().U32(2).Str("nil").U32(40).Text("ni"), {"nil"}},
        {"unknown tags",
         ByteFixture().U32(4).Str("tuser").Str("tldata").Str("weird tag").Str("nil"),
         {"nil"}},
        {"point cut", ByteFixture().U32(1).Str("ttable").Str("Point2D").F64(1), {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Core::MemoryFile file(c.bytes.data.data(), static_cast<uint32_t>(c.bytes.data.size()));
        sprite->SetNetworkFile(&file);
        EXPECT_EQ(Values("return sprite:LoadNetworkData()"), c.values);
    }
}
} // namespace
