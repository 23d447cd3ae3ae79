#pragma once

// The content of the game's levels as data: one table per level frame, and
// for each level and layer the objects in the order they are built. The
// level factory runs one generic builder per kind of row; the tables hold
// only values. A value most rows share is the member's default.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/particles/Zemira_ParticleSystem.h"

namespace Zemira
{
class Camera;
class Level;
class Text;
} // namespace Zemira

namespace LevelContent
{
struct Pair
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Rgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// One sprite animation: the sheet Resources\Animations\<name>.png cut into
// columns x rows cells, frames taken in row-major order, each shown for the
// same time.
struct AnimationRow
{
    const char* name = "";
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t frames = 1;
    float frameSeconds = 1.0f;
};

enum CollisionType : uint8_t
{
    kBoundingRectangle = 0,
    kGeometry = 1,
};

// The collision body a sprite row asks for.
struct CollisionRow
{
    CollisionType type = kBoundingRectangle;
    float thickness = 4.0f;
    int8_t z = 0;
    // The collision z values it may touch, set in this order.
    std::span<const int8_t> collidesWith{};
    bool updateOnIdle = false;
};

// The collision bodies the tables share.
inline constexpr int8_t kWithZ0[] = {0};
inline constexpr int8_t kWithZ1[] = {1};
inline constexpr int8_t kWithZ0AndZ1[] = {0, 1};
// Backgrounds and pages: tested only when they move.
inline constexpr CollisionRow kRectangle{kBoundingRectangle, 4.0f, 0, kWithZ0, false};
// Buttons and pointers: tested also when they stand still.
inline constexpr CollisionRow kIdleRectangle{kBoundingRectangle, 4.0f, 0, kWithZ0, true};
inline constexpr CollisionRow kIdleGeometry{kGeometry, 4.0f, 0, kWithZ0, true};
// The triggers sit on collision z 1; only the player (z 0) also touches z 1.
inline constexpr CollisionRow kTriggerGeometry{kGeometry, 4.0f, 1, kWithZ1, true};
inline constexpr CollisionRow kPlayerGeometry{kGeometry, 4.0f, 0, kWithZ0AndZ1, true};
inline constexpr CollisionRow kEnemyGeometry{kGeometry, 10.0f, 0, kWithZ0, true};

using SpriteMaker =
    Zemira::Sprite* (*)(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations);
using TextMaker = Zemira::Text* (*)(const Core::String& text, const Core::String& fontPath);
using ParticleMaker = Zemira::ParticleSystem* (*)(const Core::String& texturePath, uint32_t maximumParticles,
                                                  float boundingBoxSize, const Pair& gravity);
using LevelMaker = Zemira::Level* (*)();
using CameraMaker = Zemira::Camera* (*)(float fieldOfView);

template <class T>
Zemira::Sprite* MakeSprite(const std::vector<Core::Pointer<Zemira::SpriteAnimation>>& animations)
{
    return new (__FILE__, __LINE__) T(animations);
}

template <class T> Zemira::Text* MakeText(const Core::String& text, const Core::String& fontPath)
{
    return new (__FILE__, __LINE__) T(text, fontPath);
}

template <class T>
Zemira::ParticleSystem* MakeParticleSystem(const Core::String& texturePath, uint32_t maximumParticles,
                                           float boundingBoxSize, const Pair& gravity)
{
    return new (__FILE__, __LINE__)
        T(texturePath, maximumParticles, boundingBoxSize, Math::Vector2D(gravity.x, gravity.y));
}

template <class T> Zemira::Level* MakeLevel()
{
    return new (__FILE__, __LINE__) T();
}

template <class T> Zemira::Camera* MakeCamera(float fieldOfView)
{
    return new (__FILE__, __LINE__) T(fieldOfView);
}

struct SpriteRow
{
    const char* name = "";
    SpriteMaker make = nullptr;
    std::span<const AnimationRow> animations{};
    // The collision actor's slot: bound by the collision body and given to
    // the sprite as its actor index (also without a body).
    int32_t actor = -1;
    // Null: no collision body.
    const CollisionRow* collision = nullptr;
    float opacity = 1.0f;
    bool play = false;
    Pair position{};
    uint32_t animationIndex = 0;
    uint32_t frameIndex = 0;
    bool loop = false;
    float speed = 1.0f;
    bool flipHorizontal = false;
    bool flipVertical = false;
    float lifeTime = 0.0f;
    bool visible = true;
    float rotation = 0.0f;
    Pair scale{1.0f, 1.0f};
    Pair center{};
    float zOrder = 0.0f;
    std::optional<Rgba> modulation{};
    // A rigid body of mass 1 (not on a connected client).
    bool physics = false;
};

// A button of the menus (a plain sprite): frame 0 normal, frame 1
// highlighted; tested also at rest.
constexpr SpriteRow Button(const char* name, std::span<const AnimationRow> animation, int32_t actor,
                           Pair position, float zOrder)
{
    return SpriteRow{.name = name,
                     .make = &MakeSprite<Zemira::Sprite>,
                     .animations = animation,
                     .actor = actor,
                     .collision = &kIdleRectangle,
                     .position = position,
                     .zOrder = zOrder};
}

// A text in the default font.
struct TextRow
{
    const char* name = "";
    TextMaker make = nullptr;
    const char* text = "";
    Pair position{};
    float lifeTime = 0.0f;
    bool visible = true;
    float rotation = 0.0f;
    Pair scale{1.0f, 1.0f};
    Pair center{};
    float opacity = 1.0f;
    float zOrder = 0.0f;
};

// A sound of Resources\Sounds\<file>, played relative to the listener.
struct SoundRow
{
    const char* name = "";
    const char* file = "";
    float volume = 1.0f;
    float pitch = 1.0f;
    Pair position{};
};

enum class EmitterKind
{
    // From a point, between two angles (degrees).
    Point,
    // From a disk.
    Disk,
};

struct EmitterRow
{
    EmitterKind kind = EmitterKind::Point;
    Pair center{};
    float minimumAngle = 0.0f;
    float maximumAngle = 0.0f;
    float radius = 0.0f;
};

// A particle system with the texture Resources\ParticleSystems\<texture>.
struct ParticleRow
{
    const char* name = "";
    ParticleMaker make = nullptr;
    const char* texture = "";
    uint32_t maximumParticles = 0;
    float boundingBoxSize = 256.0f;
    Pair gravity{};
    EmitterRow emitter{};
    float lifeTime = 0.0f;
    float zOrder = 0.0f;
    Pair position{};
    float rotation = 0.0f;
    Pair scale{1.0f, 1.0f};
    Pair center{};
    bool visible = true;
    bool recycleParticles = true;
    Pair emissionRate{};
    int32_t sourceBlend = 0;
    int32_t destinationBlend = 0;
    Rgba startingColor[2]{};
    Rgba endingColor[2]{};
    Pair particleLifeTime{};
    Pair particleSpeed{};
    // Unset: the system keeps its own.
    std::optional<Pair> particleRotationSpeed{};
    int32_t particleDirection = 0;
    Pair startingScale[2]{};
    Pair endingScale[2]{};
    bool useLocalCoordinates = false;
    float warmUpSeconds = 0.0f;
};

using ObjectRow = std::variant<SpriteRow, TextRow, SoundRow, ParticleRow>;
using LayerRows = std::span<const ObjectRow>;

// The broadphase grid of a layer (cells of 100).
struct LayerGrid
{
    Pair origin{};
    int32_t width = 0;
    int32_t height = 0;
};

struct JukeBoxRow
{
    // Under Resources\JukeBoxes\.
    const char* track = "";
    float fadeSeconds = 0.0f;
    float volume = 1.0f;
};

// The supporting object carries the mounted one; both by name.
struct MountRow
{
    const char* support = "";
    const char* mounted = "";
};

// Layer numbers within a level.
enum LayerNumber : uint32_t
{
    kHudLayer = 0,
    kLayer1 = 1,
    kLayer2 = 2,
    kLayerCount = 3,
};

struct LevelFrame
{
    const char* name = "";
    LevelMaker make = nullptr;
    // Null: the level has no music.
    const JukeBoxRow* jukeBox = nullptr;
    CameraMaker makeCamera = nullptr;
    float fieldOfView = 45.0f;
    Rgba clearColor{};
    LayerGrid grids[kLayerCount]{};
    float layer2ZOrder = 0.0f;
    std::span<const MountRow> mounts{};
    // The objects of each layer in build order.
    LayerRows layers[kLayerCount]{};
};

// The frames of every level, in level index order.
std::span<const LevelFrame> Levels();

// The object tables, one per level and layer with objects.
LayerRows Level1HudLayer();
LayerRows Level1Layer1();
LayerRows MenuHudLayer();
LayerRows MenuLayer1();
LayerRows GameOverHudLayer();
LayerRows TutorialHudLayer();
LayerRows IntroLayer1();
} // namespace LevelContent
