// Properties the tile-map tests keep over many random scenes (fixed seeds):
// every entry names a used cell of the map with that cell's id, lies where
// its side says (under the edge it names, or on the line the edge entered),
// carries the normal of its side and a finite position, and a map that
// records anything is named by its handle in exactly one result.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CollisionScenario.h"

using namespace Collision2D;
using namespace CollisionTest;
using Math::Point2D;

namespace
{
// Draws every random value of a scene from one engine, so a seed reproduces its scene. Adding,
// removing or reordering a draw shifts all later values and so changes the scenes behind every
// seed.
class TileSceneMaker
{
public:
    explicit TileSceneMaker(uint32_t seed) : random(seed) {}

    int32_t Int(int32_t low, int32_t high)
    {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    }
    // Gives a multiple of 0.25 from -limit to limit; a limit of 4.5 gives 18 steps each way.
    // Quarters are exact in a float, so coordinates built from them start without rounding error.
    // A limit below 0.25 always gives 0.
    float Quarter(float limit)
    {
        const int32_t steps = static_cast<int32_t>(limit * 4.0f);
        return static_cast<float>(Int(-steps, steps)) * 0.25f;
    }
    // The draw has 100 equally likely values, so 30 holds for 0 to 29, 0 never holds and 100
    // always does.
    bool Chance(int32_t percent) { return Int(0, 99) < percent; }

    std::vector<std::string> Picture()
    {
        const int32_t rows = Int(1, 8);
        const int32_t columns = Int(1, 8);
        std::vector<std::string> picture(static_cast<size_t>(rows),
                                         std::string(static_cast<size_t>(columns), '.'));
        for (std::string& line : picture)
            for (char& c : line)
                if (Chance(50))
                    c = static_cast<char>('0' + Int(0, 9));
        return picture;
    }

    // Each edge shifts on its own by up to 2, so the rectangle is seldom centred on the position.
    // With a half of 1 the edges can even cross, with left at 1 and right at -1.
    FrameSpec Frame()
    {
        FrameSpec frame;
        const float half = static_cast<float>(Int(1, 12));
        frame.rectangle =
            ZemRect(half + Quarter(2), -half + Quarter(2), half + Quarter(2), -half + Quarter(2));
        // A frame may have no hot spot. Any hot-spot entry then fails the index check in
        // CheckHotSpots, because no index is below a count of 0.
        const int32_t hotSpots = Int(0, 3);
        for (int32_t i = 0; i < hotSpots; ++i)
            frame.hotSpots.push_back(Point2D(Quarter(12), Quarter(12)));
        return frame;
    }

private:
    std::mt19937 random;
};

// Checks one map result against the object as it stands after the step, so it must be used while
// the scene lives and before the object moves again. The test fills it by position, which ties it
// to the order of the fields.
struct Checker
{
    const TileMap& map;
    const DynamicObject& object;
    float oldOrientation; // before the step ended
    int32_t failures = 0;

    // Only a false condition raises the count, and only the first five are reported, so one broken
    // scene doesn't flood the log. Checking goes on after a failure.
    void Expect(bool condition, const std::string& what)
    {
        if (!condition && failures++ < 5)
            ADD_FAILURE() << what;
    }

    const Cell* UsedCell(int32_t column, int32_t row)
    {
        const Cell* cell = map.GetCell(column, row);
        return cell && cell->isUsed ? cell : nullptr;
    }

    // Sides 1, 2, 3 and 6 mean entered while moving right, left, up and down, and the normal
    // points back against that motion. A corner is the sum of its two sides, in number and in
    // normal: 4 = 1 + 3 gives (-1, -1), which is not of unit length. Any unlisted side gets the
    // normal of 8, so callers check the range themselves.
    static Math::Vector2D Normal(int32_t side)
    {
        switch (side)
        {
        case 1:
            return Math::Vector2D(-1, 0);
        case 2:
            return Math::Vector2D(1, 0);
        case 3:
            return Math::Vector2D(0, -1);
        case 4:
            return Math::Vector2D(-1, -1);
        case 5:
            return Math::Vector2D(1, -1);
        case 6:
            return Math::Vector2D(0, 1);
        case 7:
            return Math::Vector2D(-1, 1);
        default:
            return Math::Vector2D(1, 1);
        }
    }

    void CheckBase(const TMAP_DATA_BASE& entry)
    {
        const Cell* cell = UsedCell(entry.cellX, entry.cellY);
        Expect(cell != nullptr, "entry names no used cell");
        if (cell)
            Expect(entry.id == cell->GetId(), "entry id is not the cell's");
    }

    // Rectangle entries: a static entry lies under the edge its side names;
    // a new entry puts that edge on the boundary of the line it entered.
    void CheckRectangle(const TMAP_C& result)
    {
        // The rectangle is in world coordinates, so an edge minus the position gives that edge's
        // offset from the object. The checks below add this offset to an entry's position to find
        // where the edge would stand there.
        const ZemRect r = object.GetCurrentBoundingRectangle();
        const Point2D p = object.GetPosition();
        const float d = static_cast<float>(map.GetDimension());
        const Point2D m = map.GetPosition();
        for (int32_t i = 0; i < result.currentStaticIdsNumber; ++i)
        {
            const TMAP_DATA_BASE& e = result.staticEntries[static_cast<size_t>(i)];
            CheckBase(e);
            Expect(e.hotSpotIndex == 0, "rectangle entry with a hot spot");
            const int32_t side = e.collisionSide;
            // Sides 1 and 2 name vertical edges, which fix the column and span rows; 3 and 6 fix
            // the row and span columns. A box from x = 13 to 21 over cells of 10 may list columns
            // 1 and 2 under its top edge.
            if (side == 1 || side == 2)
            {
                Expect(e.cellX == map.ColumnOf(side == 1 ? r.right : r.left), "static entry off its column");
                Expect(e.cellY >= map.RowOf(r.bottom) && e.cellY <= map.RowOf(r.top),
                       "static entry off its rows");
            }
            else
            {
                Expect(side == 3 || side == 6, "static side " + std::to_string(side));
                Expect(e.cellY == map.RowOf(side == 3 ? r.top : r.bottom), "static entry off its row");
                Expect(e.cellX >= map.ColumnOf(r.left) && e.cellX <= map.ColumnOf(r.right),
                       "static entry off its columns");
            }
        }
        for (int32_t i = 0; i < result.currentNewIdsNumber; ++i)
        {
            const TMAP_DATA& e = result.newEntries[static_cast<size_t>(i)];
            CheckBase(e);
            Expect(e.normal.x == Normal(e.collisionSide).x && e.normal.y == Normal(e.collisionSide).y,
                   "normal of side " + std::to_string(e.collisionSide));
            Expect(e.zAngle == 0.0f, "rectangle entry with an angle");
            // Float rounding grows with the size of the coordinates, so the tolerance does too: a
            // map at the origin with cells of 10 allows 0.101.
            const float tolerance = 1e-3f * (1.0f + std::fabs(m.x) + std::fabs(m.y) + d * 10.0f);
            switch (e.collisionSide)
            {
            // The right edge stops at the near, left boundary of the cell. With an offset of 4 and
            // column 2 of 10-unit cells at the origin, x = 16 gives 16 + 4 = 20. The other
            // coordinate must equal the object's present one exactly.
            case 1:
                Expect(e.position.y == p.y &&
                           std::fabs(e.position.x + (r.right - p.x) - (m.x + e.cellX * d)) <= tolerance,
                       "side 1 position");
                break;
            // Moving left, the edge meets the cell's right boundary, hence the column plus one: 14
            // - 4 = 10 for column 0.
            case 2:
                Expect(e.position.y == p.y &&
                           std::fabs(e.position.x + (r.left - p.x) - (m.x + (e.cellX + 1) * d)) <= tolerance,
                       "side 2 position");
                break;
            case 3:
                Expect(e.position.x == p.x &&
                           std::fabs(e.position.y + (r.top - p.y) - (m.y + e.cellY * d)) <= tolerance,
                       "side 3 position");
                break;
            // Rows count upward, so a falling bottom edge meets the upper boundary of the cell,
            // one row further than cellY.
            case 6:
                Expect(e.position.x == p.x && std::fabs(e.position.y + (r.bottom - p.y) -
                                                        (m.y + (e.cellY + 1) * d)) <= tolerance,
                       "side 6 position");
                break;
            // Corner sides are wrong here: a box moving diagonally reports two entries, such as 1
            // and 3, instead of a 4.
            default:
                Expect(false, "new rectangle side " + std::to_string(e.collisionSide));
            }
        }
    }

    void CheckHotSpots(const TMAP_C& result)
    {
        const int32_t hotSpots = object.GetFrameHotSpotCount();
        for (int32_t i = 0; i < result.currentStaticIdsNumber; ++i)
        {
            const TMAP_DATA_BASE& e = result.staticEntries[static_cast<size_t>(i)];
            CheckBase(e);
            // A hot spot that stays in its cell has crossed no edge, so its side is 0.
            Expect(e.collisionSide == 0, "hot-spot static side");
            Expect(e.hotSpotIndex >= 0 && e.hotSpotIndex < hotSpots, "hot-spot index");
        }
        for (int32_t i = 0; i < result.currentNewIdsNumber; ++i)
        {
            const TMAP_DATA& e = result.newEntries[static_cast<size_t>(i)];
            CheckBase(e);
            // Needed beside the normal check, since Normal answers for sides outside 1 to 8 as
            // well.
            Expect(e.collisionSide >= 1 && e.collisionSide <= 8, "hot-spot new side");
            Expect(e.normal.x == Normal(e.collisionSide).x && e.normal.y == Normal(e.collisionSide).y,
                   "hot-spot normal");
            Expect(e.hotSpotIndex >= 0 && e.hotSpotIndex < hotSpots, "hot-spot index");
            Expect(e.zAngle == oldOrientation, "hot-spot angle");
            // Turning can carry a hot spot across a column while the object itself has no motion
            // along x, which would make a plain division along the path divide by zero.
            Expect(std::isfinite(e.position.x) && std::isfinite(e.position.y),
                   "hot-spot position not finite");
        }
    }
};
} // namespace

TEST(TileMapInvariantTest, EntriesNameUsedCellsWhereTheirSidesSay)
{
    // Scenes without a result are skipped, so these totals guard against the test passing with
    // hardly anything checked.
    int32_t newEntries = 0;
    int32_t staticEntries = 0;
    int32_t diagonals = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed)
    {
        SCOPED_TRACE(seed);
        TileSceneMaker maker(seed);
        Scenario scene;
        const Point2D corner(maker.Quarter(40), maker.Quarter(40));
        TileMap& map = scene.AddTileMap("map", maker.Picture(), maker.Int(2, 16), corner);
        const float width = static_cast<float>(map.GetWidth());
        const float height = static_cast<float>(map.GetHeight());
        // The start may lie up to 0.75 of the map's size from its middle, a quarter beyond the
        // edge. The wide rectangle keeps such objects in the test.
        map.SetBoundingRectangle(ZemRect(1000, -1000, 1000, -1000));
        // This one choice must drive both the object's setting and the checker used below, as the
        // two kinds of entry follow different rules.
        const bool byRectangle = maker.Chance(50);
        ObjectOptions options;
        if (maker.Chance(30))
            options.center = Point2D(maker.Quarter(4), maker.Quarter(4));
        options.orientation = maker.Chance(50) ? 0.0f : static_cast<float>(maker.Int(-180, 180));
        // Mostly over the map, sometimes off it.
        const Point2D start(corner.x + width / 2 + maker.Quarter(width * 0.75f),
                            corner.y + height / 2 + maker.Quarter(height * 0.75f));
        DynamicObject& object = scene.Add("object", scene.MakeActor(maker.Frame()), start, options);
        object.SetBoundingRectangleCheckingTileMap(byRectangle);
        // One and a half cells along each axis lets a move stay in its cell or cross one or two
        // boundaries.
        const float reach = static_cast<float>(map.GetDimension()) * 1.5f;
        const Point2D to = maker.Chance(20)
                               ? start
                               : Point2D(start.x + maker.Quarter(reach), start.y + maker.Quarter(reach));
        const float turn = maker.Chance(40) ? static_cast<float>(maker.Int(-90, 90)) : 0.0f;
        // Read before the step, because hot-spot entries carry the orientation the object had
        // then.
        const float oldOrientation = object.GetOrientation();
        scene.Move(object, to, oldOrientation + turn);
        scene.Step();

        const CollisionResults& results = *object.GetCollisionResults();
        // The scene holds one map, so a second result would mean it was recorded twice. Only the
        // first result is read below.
        ASSERT_LE(results.currentTileMapsNumber, 1);
        if (results.currentTileMapsNumber == 0)
            continue;
        const TMAP_C& result = results.tileMaps[0];
        // The same handle is expected for every seed, so map numbering has to start again with
        // each new Scenario.
        EXPECT_EQ(FormatHandle(result.id), "tmap1/L0/z0");
        EXPECT_GT(result.currentNewIdsNumber + result.currentStaticIdsNumber, 0);
        Checker checker{map, object, oldOrientation};
        if (byRectangle)
            checker.CheckRectangle(result);
        else
            checker.CheckHotSpots(result);
        newEntries += result.currentNewIdsNumber;
        staticEntries += result.currentStaticIdsNumber;
        // Counts sides 4, 5, 7 and 8: the remainder test drops 6, and the comparison drops 1 to 3.
        for (int32_t i = 0; i < result.currentNewIdsNumber; ++i)
            diagonals += result.newEntries[static_cast<size_t>(i)].collisionSide % 3 != 0 &&
                         result.newEntries[static_cast<size_t>(i)].collisionSide > 3;
        // Stops at the first bad seed. The totals are then short, so the minimums below may fail
        // as a consequence; look at the entry failures first.
        if (checker.failures)
            break;
    }
    // The scenes reach every kind of entry.
    EXPECT_GT(newEntries, 600);
    EXPECT_GT(staticEntries, 1500);
    EXPECT_GT(diagonals, 0); // exact corners are rare; their cases have a test of their own
}
