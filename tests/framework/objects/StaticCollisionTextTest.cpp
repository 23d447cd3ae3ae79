/*
 * Checks how a text listing static collision shapes becomes segment and circle records, and how a
 * layer turns such a file into shapes of its collision layer. The first two tests run tables of
 * texts through the parser and compare the records, flattened to lines, with expected strings:
 * whole texts with odd separators and values, then texts that break off. The last test writes a
 * real file, runs a game whose level reads it into one layer, and looks the shapes up through the
 * collision engine.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <unistd.h>

#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"
#include "framework/objects/Zemira_StaticCollisionText.h"
#include "tests/framework/support/FrameworkTestSupport.h"

namespace
{
// One line per shape: "S x1 y1 x2 y2 z id" or "C x y r z id".
std::string Dump(const Zemira::StaticCollisionText& text)
{
    // Segments are printed before circles, and z goes through int so that a byte-sized value
    // prints as a number: 44 would otherwise come out as a comma.
    std::ostringstream out;
    for (const Zemira::StaticSegmentRecord& s : text.segments)
        out << "S " << s.start.x << ' ' << s.start.y << ' ' << s.end.x << ' ' << s.end.y << ' ' << int(s.z)
            << ' ' << s.userId << '\n';
    for (const Zemira::StaticCircleRecord& c : text.circles)
        out << "C " << c.center.x << ' ' << c.center.y << ' ' << c.radius << ' ' << int(c.z) << ' '
            << c.userId << '\n';
    return out.str();
}

// One table row: the label shown on failure, the input, and the exact dump expected, empty when no
// record should come out.
struct Case
{
    const char* what;
    const char* text;
    const char* shapes;
};

TEST(StaticCollisionTextTest, ReadsTheGrammarWithAnySeparators)
{
    // A minus directly after a number is its separator, so 9-8+7 reads as 9, 8, 7; after a
    // separator it is a sign, so ",-1," gives -1. As z that keeps the low byte 255, and 300 keeps
    // 300 - 256 = 44.
    const Case cases[] = {
        {"commas, no blanks", "Segments 1 0,0,10,5,0,7 Circles 1 3,4,2.5,0,9",
         "S 0 0 10 5 0 7\nC 3 4 2.5 0 9\n"},
        {"semicolons and blanks, a record over several lines",
         "LineSegments\n2\n-1.5 ; 2 ; 3 ;\n 4 ; 1 ; 11\n5;6;7;8;1;12\nCircles\n0\n",
         "S -1.5 2 3 4 1 11\nS 5 6 7 8 1 12\n"},
        {"letters and signs as separators", "w 1 1x2y3z4 q 0 r 5 w 1 9-8+7*0/3",
         "S 1 2 3 4 0 5\nC 9 8 7 0 3\n"},
        {"tabs and CRLF line ends", "Segs\r\n1\r\n1\t:\t2\t:\t3\t:\t4\t:\t0\t:\t1\r\nCircs\r\n0\r\n",
         "S 1 2 3 4 0 1\n"},
        {"no segments, two circles", "Segments 0 Circles 2 1,1,1,0,1 2,2,2,0,2",
         "C 1 1 1 0 1\nC 2 2 2 0 2\n"},
        {"z truncated, its low byte kept", "s 3 0,0,1,1,2.9,1 0,0,1,1,300,2 0,0,1,1,-1,3 c 1 0,0,1,2.7,4",
         "S 0 0 1 1 2 1\nS 0 0 1 1 44 2\nS 0 0 1 1 255 3\nC 0 0 1 2 4\n"},
        {"ids as unsigned 32-bit", "s 2 0,0,1,1,0,4294967295 0,0,1,1,0,-1 c 0",
         "S 0 0 1 1 0 4294967295\nS 0 0 1 1 0 4294967295\n"},
        {"a negative count reads as none", "s -4 c 1 1,2,3,0,5", "C 1 2 3 0 5\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dump(Zemira::ParseStaticCollisionText(c.text)), c.shapes) << c.what;
}

TEST(StaticCollisionTextTest, AFileCutShortKeepsTheRecordsReadWhole)
{
    // A record that fails ends the whole reading: the segment cut after its z also costs the
    // complete circle behind it, while the segment before it stays.
    const Case cases[] = {
        {"empty", "", ""},
        {"word only", "Segments", ""},
        {"count unreadable", "Segments many 0,0,1,1,0,1", ""},
        {"second segment cut after its z", "s 2 0,0,1,1,0,1 5,5,6,6,0, c 1 0,0,1,0,1", "S 0 0 1 1 0 1\n"},
        {"a number where a separator should be missing", "s 1 0,0,1,1,0", ""},
        {"circles cut", "s 0 c 3 1,1,1,0,1 2,2,2,0,2 3,3,3", "C 1 1 1 0 1\nC 2 2 2 0 2\n"},
        {"letters instead of a number", "s 1 0,0,one,1,0,1", ""},
        {"more records promised than written", "s 5 0,0,1,1,0,1", "S 0 0 1 1 0 1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dump(Zemira::ParseStaticCollisionText(c.text)), c.shapes) << c.what;

    // A zero byte in the middle of the text is data, never its end.
    const std::string withZero("s 1 0,0,1,1,0,7\0 c 1 1,1,1,0,1", 31);
    // The explicit length carries the text past the zero byte; built from the pointer alone, the
    // string would end after the 7.
    EXPECT_EQ(Dump(Zemira::ParseStaticCollisionText(withZero)), "S 0 0 1 1 0 7\n");
}

// The reader fills the layer's collision layer in file order; a missing file
// adds nothing.
TEST(StaticCollisionTextTest, ALayerTakesTheShapesOfItsFile)
{
    // The process id keeps test processes running at the same time from sharing one file.
    const std::string path = ::testing::TempDir() + "level0_layer0_" + std::to_string(getpid()) + ".txt";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("Segments 2\n0,0,100,0,3,11\n100,0,100,50,4,12\nCircles 1\n50,50,8,5,13\n", file);
        // Closing flushes the text to the file before the level reads it below.
        std::fclose(file);
    }
    FrameworkTest::Journal journal;
    ::Test::GameHarness harness;
    // Both stay null until the level's callback has run, so they are used only after the frame.
    Zemira::Layer* filled = nullptr;
    Zemira::Layer* empty = nullptr;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("walls",
                      [&](Zemira::Level& level)
                      {
                          filled = new Zemira::Layer(0.0f);
                          empty = new Zemira::Layer(0.0f);
                          level.AddLayer(filled);
                          level.AddLayer(empty);
                          filled->ReadInformation_StaticCollision(path.c_str());
                          empty->ReadInformation_StaticCollision((path + ".missing").c_str());
                      });
    Zemira::Game& game = harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
    harness.RunFrames(1);

    Collision2D::CollisionLayer* layer = game.GetCollisionEngine()->GetLayer(filled->GetCollisionId());
    ASSERT_NE(layer, nullptr);
    std::ostringstream shapes;
    // Shapes start at slot 1, and an empty layer has a count of 1, so two segments give a count of
    // 3.
    for (int32_t slot = 1; slot < layer->GetStaticLineSegmentSlots().count; ++slot)
    {
        const Collision2D::StaticCollisionLineSegment* s = layer->GetStaticLineSegment(slot);
        shapes << "S " << s->GetLineSegment().b.x << ' ' << s->GetLineSegment().b.y << ' '
               << int(s->GetZ_Collision()) << ' ' << s->GetUserId() << '\n';
    }
    for (int32_t slot = 1; slot < layer->GetStaticCircleSlots().count; ++slot)
    {
        const Collision2D::StaticCollisionCircle* c = layer->GetStaticCircle(slot);
        shapes << "C " << c->GetCircle().radius << ' ' << int(c->GetZ_Collision()) << ' ' << c->GetUserId()
               << '\n';
    }
    EXPECT_EQ(shapes.str(), "S 100 0 3 11\nS 100 50 4 12\nC 8 5 13\n");

    Collision2D::CollisionLayer* untouched = game.GetCollisionEngine()->GetLayer(empty->GetCollisionId());
    ASSERT_NE(untouched, nullptr);
    EXPECT_EQ(untouched->GetStaticLineSegmentSlots().count, 1);
    EXPECT_EQ(untouched->GetStaticCircleSlots().count, 1);
    std::remove(path.c_str());
}
} // namespace
