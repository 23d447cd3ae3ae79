/*
 * Builds one level from its row in LevelContent::Levels(). CreateLevel makes the collision actors
 * first, then BuildLevel creates the level, its music, layers, camera and viewport, fills the
 * layers row by row, mounts objects on each other and ends with OnLevelCreated. The results are
 * also stored in members for the getters, which answer null for a slot out of range. Objects,
 * cameras and levels have their own places per level, while the layers and the viewport are those
 * of the latest build.
 */
#include "game/content/The_Varnok_MyLevelFactory.h"

#include <variant>

#include "foundation/core/Core_String.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/loop/Zemira_Random.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/saves/Zemira_GameClock.h"
#include "framework/sound/Zemira_Jukebox.h"

namespace
{
// Every layer's broadphase cells.
constexpr int32_t kGridCellSize = 100;
// The same 1024 x 768 as kScreenFrame, the rectangle of backgrounds and splashes.
constexpr int32_t kViewportWidth = 1024;
constexpr int32_t kViewportHeight = 768;
// The play level's music takes jukebox slot 0, the menu's slot 1.
constexpr uint32_t kPlayLevel = 0;

// Counts one object per row over all layers. This has to match what BuildLayer stores, because the
// slot ranges of the levels are derived from it. The camera is not a row and so has no slot.
uint32_t CountObjects(const LevelContent::LevelFrame& frame)
{
    uint32_t count = 0;
    for (LevelContent::LayerRows rows : frame.layers)
        count += static_cast<uint32_t>(rows.size());
    return count;
}
} // namespace

MyLevelFactory::MyLevelFactory() = default;

MyLevelFactory::~MyLevelFactory() = default;

Zemira::Level* MyLevelFactory::CreateLevel(uint32_t index)
{
    if (!Zemira::Game::GetInstance())
        return nullptr;
    // Must come before BuildLevel, since sprite rows name their collision actor by slot.
    BuildCollisionActors();
    if (index >= kLevelCount)
        return nullptr;
    return BuildLevel(index);
}

// Only forgets the pointers; nothing is destroyed here. The collision actors are not among those
// cleared.
void MyLevelFactory::ClearObjects()
{
    objectReferences.fill(nullptr);
    cameras.fill(nullptr);
    viewport = nullptr;
    layers.fill(nullptr);
    jukeBoxes.fill(nullptr);
    levels.fill(nullptr);
}

bool MyLevelFactory::GetLevelIndex(const Core::String& name, uint32_t* index)
{
    const std::span<const LevelContent::LevelFrame> frames = LevelContent::Levels();
    for (uint32_t i = 0; i < frames.size(); ++i)
    {
        // The first frame of that name wins. Without a match *index is left as it was, so callers
        // must look at the result before using it.
        if (name == frames[i].name)
        {
            *index = i;
            return true;
        }
    }
    return false;
}

Collision2D::CollisionActor* MyLevelFactory::GetCollisionActor(uint32_t slot) const
{
    return slot < collisionActors.size() ? collisionActors[slot] : nullptr;
}

Zemira::GameObject* MyLevelFactory::GetObjectReference(uint32_t slot) const
{
    return slot < objectReferences.size() ? objectReferences[slot] : nullptr;
}

Zemira::Camera* MyLevelFactory::GetCamera(uint32_t level) const
{
    return level < cameras.size() ? cameras[level] : nullptr;
}

Zemira::Layer* MyLevelFactory::GetLayer(uint32_t number) const
{
    return number < layers.size() ? layers[number] : nullptr;
}

Zemira::JukeBox* MyLevelFactory::GetJukeBox(uint32_t level) const
{
    // The number here is a jukebox slot, not a level index: 0 for the play level's music, 1 for
    // that of any other level.
    return level < jukeBoxes.size() ? jukeBoxes[level] : nullptr;
}

Zemira::Level* MyLevelFactory::GetLevel(uint32_t level) const
{
    return level < levels.size() ? levels[level] : nullptr;
}

// Object slots are laid out level after level. If levels 0 and 1 had 30 and 12 rows, level 2 would
// start at slot 42. Adding a row to a level therefore moves the slots of all later levels.
uint32_t MyLevelFactory::GetFirstObjectReference(uint32_t level)
{
    const std::span<const LevelContent::LevelFrame> frames = LevelContent::Levels();
    uint32_t first = 0;
    for (uint32_t i = 0; i < level && i < frames.size(); ++i)
        first += CountObjects(frames[i]);
    return first;
}

Zemira::Level* MyLevelFactory::BuildLevel(uint32_t index)
{
    using namespace LevelContent;
    // The index is not checked here; CreateLevel has already turned away numbers from kLevelCount
    // up.
    const LevelFrame& frame = Levels()[index];

    Zemira::Level* level = frame.make();
    levels[index] = level;
    level->SetName(frame.name);
    level->SetClearBackBuffer(false);
    if (frame.jukeBox)
    {
        Zemira::JukeBox* jukeBox = BuildJukeBox(*frame.jukeBox);
        // Levels other than the play level share slot 1, so a later build with music replaces the
        // pointer there.
        jukeBoxes[index == kPlayLevel ? 0 : 1] = jukeBox;
        level->SetJukeBox(jukeBox);
    }

    const Core::String levelName(frame.name);
    layers[kHudLayer] = MakeLayer(0.0f, frame.grids[kHudLayer], levelName + "_HUD", false);
    layers[kLayer1] = MakeLayer(0.0f, frame.grids[kLayer1], "layer1", true);
    layers[kLayer2] = MakeLayer(frame.layer2ZOrder, frame.grids[kLayer2], "layer2", true);

    Zemira::Camera* camera = frame.makeCamera(frame.fieldOfView);
    cameras[index] = camera;
    camera->SetName("camera0");
    camera->SetPosition(Math::Point2D(0.0f, 0.0f));
    // The camera goes straight into layer 2, outside objectReferences, so a mount row cannot find
    // it by name.
    layers[kLayer2]->AddGameObject(camera, false, nullptr);

    viewport = new (__FILE__, __LINE__) Zemira::Viewport(0, 0, kViewportWidth, kViewportHeight);
    const Rgba& clear = frame.clearColor;
    viewport->SetClearColor(Math::Vector4D(clear.r, clear.g, clear.b, clear.a));
    viewport->SetCamera(camera);

    for (Zemira::Layer* layer : layers)
        level->AddLayer(layer);
    level->AddViewport(viewport);

    // BuildLayer takes this by reference and advances it, so the three layers fill one unbroken
    // run of slots.
    uint32_t reference = GetFirstObjectReference(index);
    for (uint32_t number = 0; number < kLayerCount; ++number)
        BuildLayer(index, number, frame.layers[number], reference);

    // Mounting waits until every layer is filled, because the two objects may stand in different
    // layers and are looked up by name.
    for (const MountRow& mount : frame.mounts)
    {
        Zemira::GameObject* support = FindObjectReference(index, mount.support);
        if (support)
            support->Mount(FindObjectReference(index, mount.mounted));
    }

    // Comes last, when the objects, static collisions and mounts are in place.
    OnLevelCreated(index);
    return level;
}

Zemira::JukeBox* MyLevelFactory::BuildJukeBox(const LevelContent::JukeBoxRow& row)
{
    const std::vector<Core::String> tracks{Zemira::Game::GetDirectory() + "\\Resources\\JukeBoxes\\" +
                                           row.track};
    Zemira::JukeBox* jukeBox = new (__FILE__, __LINE__) Zemira::JukeBox(tracks);
    jukeBox->SetFadeTime(row.fadeSeconds);
    // Every build of a level with music reseeds the generator that the
    // game's random numbers and the shuffle draw from.
    Zemira::RandomSeed(Zemira::GameClock::GetCalendarSeconds());
    jukeBox->SetShuffle(false);
    jukeBox->SetRepeat(true);
    // No particular track: the playlist's first.
    jukeBox->PlayMusic(-1);
    jukeBox->SetMusicVolume(row.volume, 0.0f);
    return jukeBox;
}

Zemira::Layer* MyLevelFactory::MakeLayer(float zOrder, const LevelContent::LayerGrid& grid,
                                         const Core::String& name, bool transformed)
{
    Zemira::Layer* layer = new (__FILE__, __LINE__) Zemira::Layer(zOrder);
    layer->SetName(name);
    // The HUD layer keeps its scale and rotation as made.
    if (transformed)
    {
        layer->SetScale(1.0f, 1.0f);
        layer->SetRotation(0.0f);
    }
    layer->SetCollisionProperties(Math::Vector2D(grid.origin.x, grid.origin.y), grid.width, grid.height,
                                  kGridCellSize);
    return layer;
}

void MyLevelFactory::BuildLayer(uint32_t level, uint32_t number, LevelContent::LayerRows rows,
                                uint32_t& reference)
{
    // Set only while this layer's rows are built, and null again afterwards.
    buildLayer = layers[number];
    const bool hudLayer = number == LevelContent::kHudLayer;
    for (const LevelContent::ObjectRow& row : rows)
    {
        // The visit picks the BuildObject overload for the row's type, so a new kind of row in
        // ObjectRow needs an overload of its own to compile. Each row uses up one slot, whatever
        // its kind.
        objectReferences[reference++] =
            std::visit([this, hudLayer](const auto& kind) { return BuildObject(kind, hudLayer); }, row);
    }
    LoadLayerCollisions(level, number);
    buildLayer = nullptr;
}

void MyLevelFactory::LoadLayerCollisions(uint32_t level, uint32_t number)
{
    // Level 0, layer 1 reads level0_layer1.txt. The file goes by level index, so reordering the
    // level frames means renaming these files.
    const Core::String path = Zemira::Game::GetDirectory() + "\\Resources\\Layers Collisions\\level" +
                              Core::IntToString(static_cast<int>(level)) + "_layer" +
                              Core::IntToString(static_cast<int>(number)) + ".txt";
    layers[number]->ReadInformation_StaticCollision(path.c_str());
}

Zemira::GameObject* MyLevelFactory::FindObjectReference(uint32_t level, const char* name) const
{
    // Searches only this level's own slots, so equal names in other levels do not interfere. Among
    // equal names within the level, the one built first is returned.
    const uint32_t first = GetFirstObjectReference(level);
    const uint32_t end = first + CountObjects(LevelContent::Levels()[level]);
    for (uint32_t slot = first; slot < end; ++slot)
    {
        if (objectReferences[slot] && objectReferences[slot]->GetName() == name)
            return objectReferences[slot];
    }
    return nullptr;
}
