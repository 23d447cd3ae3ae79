// The static collision texts: all fifteen parse with the layer reader's grammar,
// and only the play field has walls, a closed square around the room grid.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/content/ContentTree.h"

using namespace ContentTest;

namespace
{
struct Segment
{
    float x1, y1, x2, y2, z;
    unsigned id;
};

struct Parsed
{
    bool ok = false;
    std::vector<Segment> segments;
    int circles = 0;
};

// Word, count, records "x1 c y1 c x2 c y2 c z c id"; word, count, records "x c y c r c z c id".
Parsed Read(const std::string& path)
{
    Parsed p;
    std::ifstream in(path);
    std::string word;
    int n = 0, m = 0;
    char c;
    if (!(in >> word >> n))
        return p;
    for (int i = 0; i < n; ++i)
    {
        Segment s;
        if (!(in >> s.x1 >> c >> s.y1 >> c >> s.x2 >> c >> s.y2 >> c >> s.z >> c >> s.id))
            return p;
        p.segments.push_back(s);
    }
    if (!(in >> word >> m))
        return p;
    for (int i = 0; i < m; ++i)
    {
        float x, y, r, z;
        unsigned id;
        if (!(in >> x >> c >> y >> c >> r >> c >> z >> c >> id))
            return p;
        ++p.circles;
    }
    p.ok = !(in >> word); // nothing after the last record
    return p;
}
} // namespace

TEST(ContentCollisionTexts, AllFifteenParseAndOnlyThePlayFieldHasWalls)
{
    for (int level = 0; level < 5; ++level)
        for (int layer = 0; layer < 3; ++layer)
        {
            std::string name = "level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt";
            SCOPED_TRACE(name);
            Parsed p = Read(TreePath("Resources/Layers Collisions/" + name));
            ASSERT_TRUE(p.ok);
            EXPECT_EQ(p.circles, 0);
            EXPECT_EQ(p.segments.size(), level == 0 && layer == 1 ? 4u : 0u);
        }
}

TEST(ContentCollisionTexts, PlayFieldBoundaryClosesAroundTheGrid)
{
    Parsed p = Read(TreePath("Resources/Layers Collisions/level0_layer1.txt"));
    ASSERT_EQ(p.segments.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        const Segment& s = p.segments[i];
        const Segment& next = p.segments[(i + 1) % 4];
        EXPECT_EQ(s.z, 0);
        EXPECT_EQ(s.id, 0u);
        // Each side ends where the next begins, on the square at 1152 (4.5 rooms of 256).
        EXPECT_EQ(s.x2, next.x1);
        EXPECT_EQ(s.y2, next.y1);
        for (float v : {s.x1, s.y1, s.x2, s.y2})
            EXPECT_EQ(std::abs(v), 1152.0f);
        EXPECT_TRUE(s.x1 == s.x2 || s.y1 == s.y2) << "sides are axis-aligned";
    }
}
