// A sprite's part of a save game, and the ids of the objects its collision
// results name, which a level save writes once every object is written.
#include <algorithm>

#include "collision/Collision_Results.h"
#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_ObjectLists.h"

namespace Zemira
{
namespace
{
// The number of current entries of a result list, within the list.
template <class Entry> size_t CurrentCount(const std::vector<Entry>& list, int32_t count)
{
    // A negative count is raised to 0 before the cast, which would otherwise make it huge, and a
    // count past the end is cut to the size: a list of 3 gives 0 for -1 and 3 for 5.
    return std::min(list.size(), static_cast<size_t>(std::max(count, 0)));
}

// The sprite of that id in the first layer whose live objects hold the id.
GameObject* SpriteInLevel(const Level& level, uint32_t id)
{
    for (uint32_t i = 0; i < level.GetLayersCount(); ++i)
    {
        // The first layer that holds the id decides. If the object there is no sprite the cast
        // gives null, and later layers are not tried.
        if (GameObject* object = level.GetLayer(i)->GetGameObject(id))
            return dynamic_cast<Sprite*>(object);
    }
    return nullptr;
}

GameObject* SpriteInLayer(const Layer* layer, uint32_t id)
{
    return layer ? dynamic_cast<Sprite*>(layer->GetGameObject(id)) : nullptr;
}
} // namespace

// Load reads these fields in exactly this order, and the record carries no field names, so a
// change here needs the same change there.
void Sprite::Save(Core::File& file)
{
    GameObject::Save(file);
    // A sprite without a node writes what a new node holds: no animations,
    // looping at speed 1, stopped on frame 0.
    const uint32_t count = node ? static_cast<uint32_t>(node->animations.size()) : 0;
    // The count and the objects are written by hand but read back by ReadObjectList, so the layout
    // must stay the one that function reads.
    file.WriteUInt32(count);
    for (uint32_t i = 0; i < count; ++i)
        file.WriteObject(node->animations[i].Get());
    file.WriteBool(node && node->GetFlipHorizontal());
    file.WriteBool(node && node->GetFlipVertical());
    file.WriteBool(!node || node->GetLoop());
    file.WriteFloat(node ? node->GetAnimationSpeed() : 1.0f);
    file.WriteBool(node && node->IsPaused());
    file.WriteBool(node && node->IsPlaying());
    file.WriteUInt32(GetCurrentAnimationIndex());
    file.WriteUInt32(GetCurrentFrameIndex());
    file.WriteBool(IsHUDObject());
    file.WriteInt32(collisionActorIndex);
    file.WriteBool(visibleCollisionData);
    file.WriteBool(visibleBoundingRectangle);
    file.WriteUInt32(shownLineCount);
    file.WriteUInt32(shownCircleCount);
    Math::WriteVector4D(file, collisionDataColor);
    WriteObjectList(file, collisionCircles);
    WriteObjectList(file, collisionLines);
}

void Sprite::Load(Core::File& file)
{
    GameObject::Load(file);
    if (file.HasFailed())
        return;
    // Animations read from a file load their sheets from this folder.
    if (Game* game = Game::GetInstance())
        game->SetAnimationDirectory(Game::GetDirectory() + "\\Resources\\Animations");
    // From here on everything is read into locals and applied only after the failure check below.
    // A record that breaks off midway therefore leaves the node and the display settings as they
    // were, although the game object's part has already been loaded.
    std::vector<Core::Pointer<Engine::SpriteAnimation>> animations;
    ReadObjectList(file, animations);
    const bool flipHorizontal = file.ReadBool();
    const bool flipVertical = file.ReadBool();
    const bool loop = file.ReadBool();
    const float speed = file.ReadFloat();
    const bool paused = file.ReadBool();
    const bool playing = file.ReadBool();
    const uint32_t animationIndex = file.ReadUInt32();
    const uint32_t frameIndex = file.ReadUInt32();
    const bool hud = file.ReadBool();
    const int32_t actorIndex = file.ReadInt32();
    const bool dataVisible = file.ReadBool();
    const bool rectangleVisible = file.ReadBool();
    const uint32_t linesShown = file.ReadUInt32();
    const uint32_t circlesShown = file.ReadUInt32();
    Math::Vector4D dataColor;
    Math::ReadVector4D(file, dataColor);
    std::vector<Core::Pointer<Circle>> circles;
    std::vector<Core::Pointer<Line>> lines;
    ReadObjectList(file, circles);
    ReadObjectList(file, lines);
    if (file.HasFailed())
        return;

    // The old node must be removed while the pointer still names it; after the assignment nothing
    // here could find it again.
    if (node)
        GetSceneNode()->RemoveChild(node);
    node = new (__FILE__, __LINE__) Engine::Sprite(animations);
    AttachNode();
    // Set again to its own value because GameObject::Load ran before this node existed.
    SetVisible(GetVisible());
    SetFlipHorizontal(flipHorizontal);
    SetFlipVertical(flipVertical);
    SetLoop(loop);
    SetAnimationSpeed(speed);
    // Playing is tested first, so the paused flag counts only in a record that does not also say
    // playing.
    if (playing)
        node->Play(true);
    else if (paused)
        node->Pause();
    else
        node->Play(false);
    // The node ignores indices it does not hold.
    if (animationIndex != GetCurrentAnimationIndex())
        node->SetCurrentAnimationIndex(static_cast<int32_t>(animationIndex), true);
    // Comes after the animation index, since a frame index counts within the current animation.
    if (frameIndex != GetCurrentFrameIndex())
        node->SetCurrentFrameIndex(static_cast<int32_t>(frameIndex), true);
    node->screenSpace = hud;
    // BindCollisionActor reads this index as well as the node's current animation and frame, so
    // the call has to follow all three.
    collisionActorIndex = actorIndex;
    if (GetCollisionObject())
        BindCollisionActor();
    visibleCollisionData = dataVisible;
    visibleBoundingRectangle = rectangleVisible;
    shownLineCount = linesShown;
    shownCircleCount = circlesShown;
    collisionDataColor = dataColor;
    collisionCircles = std::move(circles);
    collisionLines = std::move(lines);
}

void Sprite::WriteCollidedSpriteIds(Core::File& file, const LiveObjectIds& live) const
{
    const Collision2D::CollisionResults* results = GetCollisionData().GetResults();
    if (!results)
        return;
    // The address is only looked up, never followed: the object may be gone.
    auto idOf = [&live](const void* owner)
    {
        // An owner that is not in the map yields kGoneObjectId, which the reader turns into null.
        auto found = live.find(owner);
        return found == live.end() ? kGoneObjectId : found->second;
    };
    const auto& rectangles = results->boundingRectangles;
    for (size_t i = 0; i < CurrentCount(rectangles, results->currentBoundingRectanglesNumber); ++i)
        file.WriteUInt32(idOf(rectangles[i].otherOwner));
    const auto& geometries = results->dynamicGeometries;
    for (size_t i = 0; i < CurrentCount(geometries, results->currentDynamicGeometriesNumber); ++i)
        file.WriteUInt32(idOf(geometries[i].otherOwner));
}

// The loops take their lengths from the collision results, so those must be restored first. With
// other counts than at the time of writing, the ids would go to the wrong entries and the
// following reads would start at the wrong place.
void Sprite::ReadCollidedSpriteIds(Core::File& file, const Level& level)
{
    Collision2D::CollisionResults* results = GetCollisionData().GetResults();
    if (!results)
        return;
    auto& rectangles = results->boundingRectangles;
    for (size_t i = 0; i < CurrentCount(rectangles, results->currentBoundingRectanglesNumber); ++i)
    {
        // The id is read before it is judged, so the file moves on by one entry even when the
        // reference ends up null.
        const uint32_t id = file.ReadUInt32();
        GameObject* other = id == kGoneObjectId || file.HasFailed() ? nullptr : SpriteInLevel(level, id);
        // Assigned in every case, so no address from before the load survives in a current entry.
        rectangles[i].otherOwner = other;
    }
    auto& geometries = results->dynamicGeometries;
    for (size_t i = 0; i < CurrentCount(geometries, results->currentDynamicGeometriesNumber); ++i)
    {
        const uint32_t id = file.ReadUInt32();
        // Only this sprite's own layer is searched here, unlike the loop above; without a layer
        // every id gives null.
        GameObject* other = id == kGoneObjectId || file.HasFailed() ? nullptr : SpriteInLayer(GetLayer(), id);
        geometries[i].otherOwner = other;
    }
}
} // namespace Zemira
