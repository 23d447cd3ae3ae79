#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_TileMapContent.h"
#include "collision/Collision_TileMapRecord.h"
#include "collision/Collision_Utilities.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
class DynamicObject;

// A grid of square cells laid over a rectangle of the world, held in a
// layer's tile-map slots. Cell (0, 0) has its lower left corner at the map's
// position; rows grow with y. Each used cell shows one of the map's tiles,
// and the layer's update reports the used cells a dynamic object enters or
// covers. Its id comes from the engine-wide tile-map counter (at
// construction and at copying); results name the map by that id.
class TileMap : public MainCollisionObject
{
public:
    TileMap();
    // Kind and owner of the source, a fresh id, the source's rectangle,
    // position, centre, z, sizes, tiles and cells (each cell linked to the
    // copy's own tile of its index).
    TileMap(const TileMap& other);
    TileMap& operator=(const TileMap&) = delete;
    virtual ~TileMap() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "CollisionTileMap", GetScriptLifetime());
    }

    TileMap* Clone() const;

    int32_t GetId() const { return id; }
    uint8_t GetZ_Collision() const { return z; }
    void SetZCollision(uint8_t value) { z = value; }

    // position := p - center: p names where the map's pivot lies.
    void SetPosition(const Math::Point2D& p);
    // The pivot keeps its place in the world.
    void SetCenter(const Math::Point2D& c);
    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetCenter() const { return center; }

    // The rectangle relative to the position, and that rectangle moved by
    // the position as of the last update (the layer tests objects whose
    // swept rectangle overlaps it).
    const ZemRect& GetBoundingRectangle() const { return boundingRectangle; }
    void SetBoundingRectangle(const ZemRect& value) { boundingRectangle = value; }
    const ZemRect& GetCurrentRectangle() const { return currentRectangle; }

    // ---- cells and tiles

    int32_t GetDimension() const { return content.dimension; }
    int32_t GetWidth() const { return content.width; }
    int32_t GetHeight() const { return content.height; }
    int32_t GetRows() const { return content.rows; }
    int32_t GetColumns() const { return content.columns; }
    int32_t GetTileCount() const { return content.tileCount; }
    const TileMapContent& GetContent() const { return content; }
    // Replaces the sizes, tiles and cells.
    void SetContent(TileMapContent&& value) { content = std::move(value); }

    bool IsValidCell(int32_t column, int32_t row) const { return content.IsValidCell(column, row); }
    // False for a cell that does not exist.
    bool GetCellUsed(int32_t column, int32_t row) const;
    // Null for a cell that does not exist.
    Cell* GetCell(int32_t column, int32_t row);
    const Cell* GetCell(int32_t column, int32_t row) const;
    // Null for an index outside the tiles.
    Tile* GetTile(int32_t index);
    // Shows the tile of that index in the cell (none for an index that
    // names no tile); false for a cell that does not exist.
    bool SetCellTile(int32_t column, int32_t row, int32_t tileIndex);

    // The column and row of a world point: the distance from the position
    // in cells, truncated toward zero, so points up to one cell left of or
    // below the map give column or row 0. Not clamped; a map without cells
    // gives 0.
    int32_t ColumnOf(float x) const;
    int32_t RowOf(float y) const;

    // ---- the layer's update

    // Animates the tiles and moves the current rectangle to the position.
    void Update(float dt);

    // Tests the object (by its bounding rectangle or by its hot spots, as
    // its tile-map flag says) and records the used cells it entered or
    // covers in its current tile-map result. When something was recorded
    // the result names this map and the object moves on to its next
    // tile-map result; otherwise the same result serves the next map.
    void TestObject(DynamicObject& object, uint8_t layerIndex);
    // The two tests: true when an entry was recorded.
    bool TestRectangle(DynamicObject& object);
    bool TestHotSpots(DynamicObject& object);

    // ---- cell queries

    // Directions: 1 up, 2 down, 3 left, 4 right, 5 up and right, 6 down and
    // right, 7 up and left, 8 down and left.
    //
    // The id of the neighbour in that direction of the point's cell; 255
    // for another direction, a neighbour outside the map or not used, or one
    // without a tile.
    uint8_t GetCollidedCellId(const Math::Point2D& point, int32_t direction) const;
    // The ids of the used cells along the side of the object's current
    // rectangle that faces the direction (both sides for a diagonal, then
    // their corner cell once more).
    void GetCollidedCellsIDWithBoundingRectangle(const DynamicObject& object, int32_t direction,
                                                 std::vector<uint8_t>& ids) const;
    // For each hot spot of the object's current frame, at its present pose,
    // the neighbour id in that direction, leaving out 255.
    void GetCollidedCellsIDWithHotSpots(const DynamicObject& object, int32_t direction,
                                        std::vector<uint8_t>& ids) const;

    // ---- the saved record

    // Kind, the engine's tile-map id counter, id, rectangle, position, z,
    // the six sizes, the tiles, then per cell (column by column) its tile
    // index and used flag. Centre, current rectangle and owner are not
    // saved.
    void Write(Core::File& file) const;
    // Reads that record: the counter becomes the engine's, the owner none
    // and the centre zero. Requires kind 6, an id and counter that fit the
    // tile-map handles, sizes within the caps with every tile and cell in
    // the stream, and a cell size above 0 for a map with cells; width and
    // height follow from the cell size. On failure the file is failed and
    // neither the map nor the counter changes.
    bool Read(Core::File& file);
    static constexpr uint32_t kMinRecordSize = 61;

    // ---- the text file

    // Fills the map from a tile-map text file: the sizes, the tiles with
    // their frames and the used cells (see TileMapText). A file that cannot
    // be opened, or that fails to parse, leaves the map as it was; false
    // then. On success the map's former tiles and cells are replaced.
    bool ReadInformation(const char* fileName);
    // The same from the file's bytes.
    bool ReadInformationText(const char* text, size_t length);

private:
    // The entry of a used cell met by a rectangle edge or a hot spot.
    TMAP_DATA MakeEntry(int32_t column, int32_t row, int32_t side) const;
    void AddStaticEdgeEntries(DynamicObject& object, TMAP_C& result, int32_t side, bool& found) const;
    void AddRectangleLine(DynamicObject& object, TMAP_C& result, int32_t side, int32_t line, int32_t from,
                          int32_t to, bool& found) const;
    void TestHotSpot(DynamicObject& object, TMAP_C& result, int32_t index, bool& found) const;
    void AppendUsedIds(int32_t column0, int32_t row0, int32_t column1, int32_t row1,
                       std::vector<uint8_t>& ids) const;

    ZemRect currentRectangle;
    int32_t id;
    ZemRect boundingRectangle;
    Math::Point2D position;
    Math::Point2D center;
    uint8_t z = 0;
    TileMapContent content;
};
} // namespace Collision2D
