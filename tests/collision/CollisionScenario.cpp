/*
 * Builds small collision worlds for tests, steps them and turns the results into text that a test
 * can compare. Frame descriptions become actors, and objects are added to one layer of the engine
 * under a name kept as their owner. A step either runs the layer's own update or, when a test has
 * set a hook, goes through stages here: geometry, grid, candidates, pair tests, static tests, end
 * of step. Dump then prints contacts with owner names in place of pointers. A refused setup
 * throws.
 */
#include "CollisionScenario.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "collision/Collision_Grid.h"
#include "collision/Collision_Handle.h"

using namespace Collision2D;

namespace CollisionTest
{
namespace
{
// Smallest rectangle around all the shapes. The first shape sets the hull and later ones widen it,
// since starting from a default rectangle could pull in a point that no shape covers. A circle at
// (2, -3) of radius 1.5 gives left 0.5, right 3.5, bottom -4.5, top -1.5. With no shapes the
// default rectangle is returned.
ZemRect HullOf(const FrameSpec& frameSpec)
{
    bool any = false;
    ZemRect hull;
    auto take = [&](float left, float right, float bottom, float top)
    {
        if (!any)
        {
            hull = ZemRect(top, left, right, bottom);
            any = true;
            return;
        }
        hull.left = std::min(hull.left, left);
        hull.right = std::max(hull.right, right);
        hull.bottom = std::min(hull.bottom, bottom);
        hull.top = std::max(hull.top, top);
    };
    for (const SegmentSpec& s : frameSpec.segments)
        take(std::min(s.a.x, s.b.x), std::max(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.y, s.b.y));
    for (const CircleSpec& c : frameSpec.circles)
        take(c.center.x - c.radius, c.center.x + c.radius, c.center.y - c.radius, c.center.y + c.radius);
    for (const Math::Point2D& p : frameSpec.hotSpots)
        take(p.x, p.x, p.y, p.y);
    return hull;
}

CollisionFrame* BuildFrame(const FrameSpec& frameSpec)
{
    auto* frame = new CollisionFrame();
    // A rectangle given in the description wins over the hull, so a test can make one that doesn't
    // fit its shapes.
    frame->SetBoundingRectangle(frameSpec.rectangle ? *frameSpec.rectangle : HullOf(frameSpec),
                                frameSpec.flip);
    for (const SegmentSpec& s : frameSpec.segments)
        frame->AddLineSegment(s.a, s.b, s.userId, frameSpec.flip);
    for (const CircleSpec& c : frameSpec.circles)
        frame->AddCircle(c.center, c.radius, c.userId, frameSpec.flip);
    for (const Math::Point2D& p : frameSpec.hotSpots)
        frame->AddHotSpot(p, frameSpec.flip);
    return frame;
}

// Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on
// "literal" + std::string.
std::string Pair(float x, float y)
{
    std::string text = "(";
    text += FormatNumber(x);
    text += ", ";
    text += FormatNumber(y);
    text += ")";
    return text;
}

std::string Point(const Math::Point2D& p)
{
    return Pair(p.x, p.y);
}

std::string Vector(const Math::Vector2D& v)
{
    return Pair(v.x, v.y);
}

// The unset id prints as a dash, so expected texts don't depend on its value.
std::string UserId(int32_t id)
{
    return id == kUnsetUserId ? "-" : std::to_string(id);
}

std::string Rectangle(const ZemRect& r)
{
    return "[t " + FormatNumber(r.top) + " l " + FormatNumber(r.left) + " r " + FormatNumber(r.right) +
           " b " + FormatNumber(r.bottom) + "]";
}

std::string Common(const COLLISION_C& entry)
{
    return "id=" + FormatHandle(entry.id) + " at=" + Point(entry.contactPosition) +
           " ori=" + FormatNumber(entry.contactOrientation) +
           " pen=" + FormatNumber(entry.penetrationDistance);
}

// The current number decides how many entries count, not the list's length. It is clamped so that
// a bad number can't index outside: -1 gives 0, and 5 with 3 entries gives 3.
template <class T> int32_t Count(const std::vector<T>& list, int32_t current)
{
    return std::max(0, std::min(current, static_cast<int32_t>(list.size())));
}
} // namespace

// Turns a picture into a tile map: '.' leaves a cell empty, '#' links tile 1 and a digit links the
// tile of that number. Callers must use no other characters, since ten tiles exist and the index
// is simply c - '0'. The first line sets the column count, and a line of another length throws.
TileMapContent DrawTileMap(const std::vector<std::string>& picture, int32_t dimension)
{
    const int32_t rows = static_cast<int32_t>(picture.size());
    const int32_t columns = rows > 0 ? static_cast<int32_t>(picture[0].size()) : 0;
    TileMapContent content;
    if (!content.Make(dimension, columns, rows, 10))
        throw std::runtime_error("tile map refused");
    for (int32_t t = 0; t < 10; ++t)
        content.tiles[static_cast<size_t>(t)].Init({100 + t}, {1.0f}, {static_cast<uint8_t>(t)});
    for (int32_t row = 0; row < rows; ++row)
    {
        const std::string& line = picture[static_cast<size_t>(rows - 1 - row)];
        if (static_cast<int32_t>(line.size()) != columns)
            throw std::runtime_error("ragged tile map");
        for (int32_t column = 0; column < columns; ++column)
        {
            const char c = line[static_cast<size_t>(column)];
            if (c == '.')
                continue;
            Cell& cell = content.GetCell(column, row);
            content.LinkCell(cell, c == '#' ? 1 : c - '0');
            cell.isUsed = true;
        }
    }
    return content;
}

std::string FormatNumber(float value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    std::string s = text;
    // The point stops the stripping, so 10.0000 becomes "10." and not "1"; the point itself goes
    // next.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    // A small negative value such as -0.00001 prints as -0.0000 and is stripped to -0, which must
    // read the same as zero.
    if (s == "-0")
        s = "0";
    return s;
}

// Spells a handle as kind and slot, layer and z, such as dyn3/L0/z2. An index that doesn't split
// into a kind and slot prints as none with the raw index.
std::string FormatHandle(CollisionHandle handle)
{
    uint32_t index;
    uint8_t layer;
    uint8_t z;
    DecodeCollisionHandle(handle, index, layer, z);
    CollisionKind kind;
    int32_t slot;
    std::string name;
    if (!SplitHandleIndex(index, kind, slot))
        name = "none" + std::to_string(index);
    else if (kind == KIND_DYNAMIC_OBJECT)
        name = "dyn" + std::to_string(slot);
    else if (kind == KIND_STATIC_CIRCLE)
        name = "cir" + std::to_string(slot);
    else if (kind == KIND_STATIC_LINE_SEGMENT)
        name = "seg" + std::to_string(slot);
    else
        name = "tmap" + std::to_string(slot);
    return name + "/L" + std::to_string(layer) + "/z" + std::to_string(z);
}

Scenario::Scenario(const Math::Point2D& origin, int32_t size, int32_t cellSize)
{
    engine.Clear();
    int32_t index = engine.AddLayer();
    if (index < 0)
        throw std::runtime_error("no layer");
    layerIndex = static_cast<uint8_t>(index);
    if (!engine.SetLayerGrid(index, origin, size, size, cellSize))
        throw std::runtime_error("grid refused");
}

Scenario::~Scenario()
{
    // The layer's objects point into the actors: clear the world first.
    engine.Clear();
    for (CollisionActor* actor : actors)
    {
        for (CollisionAnimation* animation : actor->animations)
        {
            for (CollisionFrame* frame : animation->frames)
                delete frame;
            delete animation;
        }
        delete actor;
    }
}

// The scenario keeps the actor and frees it in its destructor, so callers must not delete it and
// may share it between objects.
CollisionActor* Scenario::MakeActor(const std::vector<std::vector<FrameSpec>>& animations)
{
    auto* actor = new CollisionActor();
    for (const std::vector<FrameSpec>& frames : animations)
    {
        auto* animation = new CollisionAnimation();
        for (const FrameSpec& frameSpec : frames)
            animation->AddCollisionFrame(BuildFrame(frameSpec));
        actor->AddCollisionAnimation(animation);
    }
    actors.push_back(actor);
    return actor;
}

CollisionActor* Scenario::MakeActor(const FrameSpec& frame)
{
    return MakeActor(std::vector<std::vector<FrameSpec>>{{frame}});
}

// The address of the stored entry serves as the owner pointer, and NameOf compares addresses to
// get the name back. Entries must therefore stay in place while objects refer to them. Two objects
// with the same name still have different owners.
void* Scenario::MakeOwner(const std::string& name)
{
    owners.push_back(Owner{name});
    return &owners.back();
}

DynamicObject& Scenario::Add(const std::string& name, CollisionActor* actor, const Math::Point2D& position,
                             const ObjectOptions& options)
{
    auto* object = new DynamicObject();
    object->SetCollisionType(options.collisionType);
    object->SetZCollision(options.z);
    // The general rule goes in first for z 0 to 254 and the listed exceptions after it; in the
    // other order the loop would overwrite them. With collideWithAll off and collideWith {3}, z 3
    // alone is on in that range.
    for (int32_t z = 0; z < 255; ++z)
        object->SetCanCollid(z, options.collideWithAll);
    for (int32_t z : options.collideWith)
        object->SetCanCollid(z, true);
    object->SetUpdateOnIdle(options.updateOnIdle);
    object->SetCollisionThickness(options.thickness);
    object->AddCollisionData(actor, 0, 0);
    object->SetCenter(options.center);
    object->SetOrientation(options.orientation);
    if (!engine.AddCollision(object, layerIndex, position))
    {
        // A refused object was not taken over, so it is freed here; an accepted one is left to the
        // engine and not deleted by the scenario.
        delete object;
        throw std::runtime_error("the layer refused " + name);
    }
    object->SetOwner(MakeOwner(name));
    // Comes last so that placing the object doesn't count as movement in the first step.
    object->ResetMotion();
    return *object;
}

StaticCollisionLineSegment& Scenario::AddStaticSegment(const std::string& name, const Math::Point2D& a,
                                                       const Math::Point2D& b, uint32_t userId, uint8_t z)
{
    auto* segment = new StaticCollisionLineSegment();
    segment->SetLineSegment(Math::LineSegment2D(a, b));
    segment->SetUserId(userId);
    segment->SetZCollision(z);
    segment->SetOwner(MakeOwner(name));
    if (!engine.AddCollision(segment, layerIndex, Math::Point2D()))
    {
        delete segment;
        throw std::runtime_error("the layer refused " + name);
    }
    return *segment;
}

StaticCollisionCircle& Scenario::AddStaticCircle(const std::string& name, const Math::Point2D& center,
                                                 float radius, uint32_t userId, uint8_t z)
{
    auto* circle = new StaticCollisionCircle();
    circle->SetCircle(Math::Circle2D(center, radius));
    circle->SetUserId(userId);
    circle->SetZCollision(z);
    circle->SetOwner(MakeOwner(name));
    if (!engine.AddCollision(circle, layerIndex, Math::Point2D()))
    {
        delete circle;
        throw std::runtime_error("the layer refused " + name);
    }
    return *circle;
}

TileMap& Scenario::AddTileMap(const std::string& name, const std::vector<std::string>& picture,
                              int32_t dimension, const Math::Point2D& position, uint8_t z)
{
    auto* tileMap = new TileMap();
    tileMap->SetContent(DrawTileMap(picture, dimension));
    // Width and height come from the content, so the rectangle can be set only after SetContent.
    // It starts at the map's own corner at (0, 0); the position is given to the layer separately.
    tileMap->SetBoundingRectangle(ZemRect(static_cast<float>(tileMap->GetHeight()), 0.0f,
                                          static_cast<float>(tileMap->GetWidth()), 0.0f));
    tileMap->SetZCollision(z);
    tileMap->SetOwner(MakeOwner(name));
    if (!engine.AddCollision(tileMap, layerIndex, position))
    {
        delete tileMap;
        throw std::runtime_error("the layer refused " + name);
    }
    return *tileMap;
}

// Puts the object somewhere without a sweep: resetting the motion makes the new place its starting
// point too. Move leaves that out, so the next step sweeps from the old position to the new one.
void Scenario::Place(DynamicObject& object, const Math::Point2D& position, float orientation)
{
    object.SetPosition(position);
    object.SetOrientation(orientation);
    object.ResetMotion();
}

void Scenario::Move(DynamicObject& object, const Math::Point2D& position, float orientation)
{
    object.SetPosition(position);
    object.SetOrientation(orientation);
}

void Scenario::Move(DynamicObject& object, const Math::Point2D& position)
{
    Move(object, position, object.GetOrientation());
}

// Searches in slot order, so of two objects with the same name the one in the lower slot is
// returned. Throws rather than returning null, so a misspelt name fails the test at once.
DynamicObject& Scenario::Object(const std::string& name) const
{
    for (DynamicObject* object : Objects())
        if (NameOf(object->GetOwner()) == name)
            return *object;
    throw std::runtime_error("no object " + name);
}

std::vector<DynamicObject*> Scenario::Objects() const
{
    std::vector<DynamicObject*> objects;
    const CollisionLayer& layer = *engine.GetLayer(layerIndex);
    const CollisionSlots<DynamicObject>& slots = layer.GetDynamicObjectSlots();
    for (int32_t slot = 1; slot < slots.count; ++slot)
        if (DynamicObject* object = slots.Get(slot))
            objects.push_back(object);
    return objects;
}

void Scenario::Refresh()
{
    for (DynamicObject* object : Objects())
        object->UpdateGeometry();
}

// Every cell's dynamic list is refilled from the objects' swept rectangles.
void Scenario::FillGrid(const std::vector<DynamicObject*>& objects)
{
    CollisionGrid& grid = Layer().GetGrid();
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
        for (int32_t row = 0; row < grid.GetRows(); ++row)
            grid.ClearDynamicObjects(column, row);
    for (DynamicObject* object : objects)
    {
        if (!object->GetCurrentFrame())
            continue;
        const ZemRect& swept = object->GetSweptBoundingRectangle();
        int32_t minX;
        int32_t minY;
        int32_t maxX;
        int32_t maxY;
        // The lower left and upper right corners give the cell range, both ends included: cells 1
        // to 3 across and 2 to 2 up make three entries. SetGridRange takes both x values first,
        // not the corners in turn.
        grid.CellOf(swept.left, swept.bottom, minX, minY);
        grid.CellOf(swept.right, swept.top, maxX, maxY);
        object->SetGridRange(minX, maxX, minY, maxY);
        for (int32_t column = minX; column <= maxX; ++column)
            for (int32_t row = minY; row <= maxY; ++row)
                grid.AddDynamicObject(column, row, object->GetListIndex());
    }
}

// Per cell, every pair (earlier, later) that the earlier one's can-collide
// entry admits and whose swept rectangles overlap goes to the one that
// moved, else to the one that updates on idle, the earlier one first.
void Scenario::CollectCandidates()
{
    CollisionLayer& layer = Layer();
    const CollisionGrid& grid = layer.GetGrid();
    for (int32_t column = 0; column < grid.GetColumns(); ++column)
    {
        for (int32_t row = 0; row < grid.GetRows(); ++row)
        {
            const CollisionGridCell& cell = grid.GetCell(column, row);
            const int32_t count = cell.dynamicObjects.GetCount();
            for (int32_t i = 0; i < count; ++i)
            {
                DynamicObject* first = layer.GetDynamicObject(cell.dynamicObjects.Get(i));
                // Starting at i + 1 visits a pair once per cell, but a pair that shares several
                // cells is offered to AddCandidate in each of them.
                for (int32_t j = i + 1; j < count && first; ++j)
                {
                    DynamicObject* second = layer.GetDynamicObject(cell.dynamicObjects.Get(j));
                    if (!second || !first->GetCanCollid(second->GetZCollision()) ||
                        !RectanglesOverlap(first->GetSweptBoundingRectangle(),
                                           second->GetSweptBoundingRectangle()))
                        continue;
                    // One side alone gets the candidate, or the pair would be tested from both
                    // sides in a step. A pair where neither object moved or updates on idle is
                    // dropped.
                    if (first->HasMoved())
                        first->AddCandidate(second->GetListIndex());
                    else if (second->HasMoved())
                        second->AddCandidate(first->GetListIndex());
                    else if (first->GetUpdateOnIdle())
                        first->AddCandidate(second->GetListIndex());
                    else if (second->GetUpdateOnIdle())
                        second->AddCandidate(first->GetListIndex());
                }
            }
        }
    }
}

void Scenario::Step(float frameTime)
{
    // With no hook set the layer does the whole step itself, and frameTime is used only there.
    // Setting either hook switches to the staged step below, which lets a test supply one kind of
    // test and leave the other out.
    if (!geometryTest && !staticTests)
    {
        Layer().Update(frameTime);
        return;
    }
    std::vector<DynamicObject*> objects = Objects();
    // The order matters: the grid is filled from the swept rectangles that UpdateGeometry
    // computes, and candidates are collected from the grid.
    for (DynamicObject* object : objects)
        object->UpdateGeometry();
    FillGrid(objects);
    CollectCandidates();
    CollisionLayer& layer = Layer();
    for (DynamicObject* object : objects)
    {
        if (!object->GetCurrentFrame())
            continue;
        for (int32_t i = 0; i < object->GetCandidateCount(); ++i)
        {
            DynamicObject* other = layer.GetDynamicObject(object->GetCandidate(i));
            if (!other)
                continue;
            // Rectangle pairs are tested whichever hook is set, geometry pairs only when there is
            // a hook for them; other pairs are passed over.
            switch (ChooseDynamicPairTest(*object, *other))
            {
            case PAIR_TEST_RECTANGLE:
                object->TestDynamicRectangle(*other, layerIndex);
                break;
            case PAIR_TEST_GEOMETRY:
                if (geometryTest)
                    geometryTest(*object, *other, layerIndex);
                break;
            default:
                break;
            }
        }
    }
    if (staticTests)
        for (DynamicObject* object : objects)
            if (object->GetCurrentFrame())
                staticTests(*object, layer);
    // Ends the step in a loop of its own, since an object tested later in the loops above may
    // still need the step data of an earlier one.
    for (DynamicObject* object : objects)
        if (object->GetCurrentFrame())
            object->EndStep();
}

// Compares addresses without reading through the pointer, so an owner the scenario didn't make
// gives "?" instead of a crash.
std::string Scenario::NameOf(const void* owner) const
{
    if (!owner)
        return "-";
    for (const Owner& o : owners)
        if (&o == owner)
            return o.name;
    return "?";
}

std::string Scenario::Dump(const DynamicObject& object) const
{
    return Dump(*object.GetCollisionResults());
}

// Writes the contacts in a fixed order of kinds: rectangles, dynamic geometry with its segments
// and then its circles, circles, segments, tile maps. Expected texts rely on that order and on the
// two-space indent of nested lines.
std::string Scenario::Dump(const CollisionResults& results) const
{
    std::string text;
    auto contact = [this](const char* label, const ShapeContact_C& entry, const std::string& indent)
    {
        std::string line = indent + label + " " + Common(entry) + " other=" + NameOf(entry.otherOwner) +
                           " user=" + std::to_string(entry.userId) +
                           " points=" + std::to_string(entry.numberOfIntersectedPoints);
        // The point arrays are read for four entries at most; the line above still prints the raw
        // count, so a wrong one shows.
        int32_t points = std::max(0, std::min(entry.numberOfIntersectedPoints, 4));
        for (int32_t i = 0; i < points; ++i)
            line += " {p=" + Point(entry.contactPoint[i]) + " n=" + Vector(entry.normal[i]) +
                    " myCir=" + UserId(entry.myCircleUserId[i]) +
                    " myLns=" + UserId(entry.myLineSegmentUserId[i]) + "}";
        return line + "\n";
    };

    for (int32_t i = 0; i < Count(results.boundingRectangles, results.currentBoundingRectanglesNumber); ++i)
    {
        const BRECT_C& entry = results.boundingRectangles[static_cast<size_t>(i)];
        text += "BRECT id=" + FormatHandle(entry.id) + " other=" + NameOf(entry.otherOwner) +
                " rect=" + Rectangle(entry.rectangleIntersection) + " at=" + Point(entry.contactPosition) +
                " ori=" + FormatNumber(entry.contactOrientation) + "\n";
    }
    for (int32_t i = 0; i < Count(results.dynamicGeometries, results.currentDynamicGeometriesNumber); ++i)
    {
        const DGEO_C& entry = results.dynamicGeometries[static_cast<size_t>(i)];
        text += "DGEO " + Common(entry) + " other=" + NameOf(entry.otherOwner) + "\n";
        for (int32_t j = 0; j < Count(entry.lineSegments, entry.currentLineSegmentsNumber); ++j)
            text += contact("LNS", entry.lineSegments[static_cast<size_t>(j)], "  ");
        for (int32_t j = 0; j < Count(entry.circles, entry.currentCirclesNumber); ++j)
            text += contact("CIR", entry.circles[static_cast<size_t>(j)], "  ");
    }
    for (int32_t i = 0; i < Count(results.circles, results.currentCirclesNumber); ++i)
        text += contact("CIR", results.circles[static_cast<size_t>(i)], "");
    for (int32_t i = 0; i < Count(results.lineSegments, results.currentLineSegmentsNumber); ++i)
        text += contact("LNS", results.lineSegments[static_cast<size_t>(i)], "");
    for (int32_t i = 0; i < Count(results.tileMaps, results.currentTileMapsNumber); ++i)
    {
        const TMAP_C& entry = results.tileMaps[static_cast<size_t>(i)];
        text += "TMAP " + Common(entry) + " other=" + NameOf(entry.otherOwner) + "\n";
        for (int32_t j = 0; j < Count(entry.newEntries, entry.currentNewIdsNumber); ++j)
        {
            const TMAP_DATA& d = entry.newEntries[static_cast<size_t>(j)];
            text += "  NEW tile=" + std::to_string(d.id) + " cell=(" + std::to_string(d.cellX) + ", " +
                    std::to_string(d.cellY) + ") side=" + std::to_string(d.collisionSide) +
                    " hot=" + std::to_string(d.hotSpotIndex) + " p=" + Point(d.position) +
                    " n=" + Vector(d.normal) + " angle=" + FormatNumber(d.zAngle) + "\n";
        }
        for (int32_t j = 0; j < Count(entry.staticEntries, entry.currentStaticIdsNumber); ++j)
        {
            const TMAP_DATA_BASE& d = entry.staticEntries[static_cast<size_t>(j)];
            text += "  STATIC tile=" + std::to_string(d.id) + " cell=(" + std::to_string(d.cellX) + ", " +
                    std::to_string(d.cellY) + ") side=" + std::to_string(d.collisionSide) +
                    " hot=" + std::to_string(d.hotSpotIndex) + "\n";
        }
    }
    return text;
}
} // namespace CollisionTest
