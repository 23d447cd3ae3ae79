#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_ScriptHooks.h"
#include "foundation/core/Core_Base.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// A short animation shown by the cells of a tile map: per frame an image
// number, a duration in seconds and a one-byte id. The id of the current
// frame is what the tile-map tests report for a cell showing the tile.
class Tile : public Core::Base
{
public:
    std::vector<int32_t> imageIds;
    std::vector<float> durations;
    std::vector<uint8_t> frameIds;
    int32_t frameCount = 0;
    int32_t currentFrame = 0;
    float elapsed = 0.0f;
    bool animated = false;

    Tile() = default;
    Tile(const Tile&) = default;
    Tile& operator=(const Tile&) = default;
    virtual ~Tile() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    // A tile reaches scripts through its map ("GetCell", "MyTile"), which
    // hands out its place rather than its address: a map that reads a file
    // replaces all its cells and tiles. Pushed on its own it holds nothing.
    virtual void PushToLua(lua_State* state) { Core::PushRecordToScript(state, nullptr, "Tile"); }

    // Takes the frames (the three lists are equally long) and starts the
    // animation at frame 0.
    void Init(std::vector<int32_t> images, std::vector<float> frameDurations, std::vector<uint8_t> ids);

    // Adds dt to the time in the current frame; once the frame's duration
    // is reached the next frame starts from 0 (at most one frame per call,
    // the time beyond the duration is dropped). Tiles of one frame, or not
    // animated, stay as they are.
    void Update(float dt);

    // The current frame's id and image number; 255 and 0 for a tile
    // without frames.
    uint8_t GetCurrentId() const;
    int32_t GetCurrentImage() const;

    // frameCount, then per frame image (int32), duration (float32) and id
    // (byte), then currentFrame, elapsed and the animated byte.
    void Write(Core::File& file) const;
    // Requires 0 <= frameCount <= the cap with the frames in the stream,
    // and a current frame inside the frames (0 for a tile without). On
    // failure the file is failed and the tile is left as it was.
    bool Read(Core::File& file);

    static constexpr uint32_t kMinRecordSize = 13;
    static constexpr uint32_t kFrameRecordSize = 9;
};
} // namespace Collision2D
