/*
 * Starts a game for the tests and writes its levels and collision actors out as plain text, to be
 * compared with golden files. DescribeLevel goes through the layers and picks out, in build order,
 * the objects each one holds; DescribeObject then chooses the writer that fits the object's type,
 * and the writers share DescribeCommon. Numbers, names and points pass through a few small
 * formatters, so that equal states give equal text. The text shows the state at the moment of the
 * call, so a golden file holds only for the same number of frames run. Screenshots are a separate
 * path, switched on by an environment variable.
 */
#include "tests/game/support/GameTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "collision/Collision_Actor.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "framework/sound/Zemira_Sound.h"
#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_ITexture.h"
#include "tests/support/GLFrame.h"

namespace GameTest
{
namespace
{
// The shortest text that reads back as the same float.
std::string Number(float value)
{
    // Room to spare: the shortest form of a float takes at most about 15 characters, as in
    // -1.1754944e-38, so the result needs no check for overflow.
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end comes from the result. 0.1f gives "0.1" and
    // 1.0f gives "1", whatever the locale.
    return std::string(text, result.ptr);
}

// Line breaks become the two characters \n, which keeps a text of several lines on one line of the
// output. Other characters go through unchanged.
std::string Quoted(const Core::String& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// The order is top, left, right, bottom; the golden files depend on it.
std::string Rectangle(const Collision2D::ZemRect& r)
{
    return Number(r.top) + " " + Number(r.left) + " " + Number(r.right) + " " + Number(r.bottom);
}

std::string Point(const Math::Point2D& p)
{
    return "(" + Number(p.x) + ", " + Number(p.y) + ")";
}

// Finds the actor by its address and gives its slot number, since an address would differ from run
// to run. Gives -1 when no slot holds it.
int32_t ActorSlot(const MyLevelFactory& factory, const Collision2D::CollisionActor* actor)
{
    for (uint32_t slot = 0; slot < CollisionActors::kSlotCount; ++slot)
    {
        if (factory.GetCollisionActor(slot) == actor)
            return static_cast<int32_t>(slot);
    }
    return -1;
}

// The lines that every kind of object has. Flags print as 0 or 1, and of the physics id only
// whether it is nonzero.
void DescribeCommon(std::ostream& out, const Zemira::GameObject& object)
{
    float sx = 0.0f;
    float sy = 0.0f;
    object.GetScale(sx, sy);
    out << "    position " << Point(object.GetPosition()) << " rotation " << Number(object.GetRotationAngle())
        << " scale " << Number(sx) << " " << Number(sy) << " center " << Point(object.GetCenter()) << " z "
        << Number(object.GetZOrder()) << "\n";
    const Math::Vector4D& color = object.GetModulationColor();
    out << "    visible " << object.GetVisible() << " opacity " << Number(object.GetOpacity()) << " color "
        << Number(color.x) << " " << Number(color.y) << " " << Number(color.z) << " " << Number(color.w)
        << " life " << Number(object.GetLifeTime()) << " physics " << (object.GetPhysicsId() != 0) << "\n";
}

void DescribeCollision(std::ostream& out, const MyLevelFactory& factory, const Zemira::GameObject& object)
{
    const Collision2D::DynamicObject* body = object.GetCollisionObject();
    // An object without a body still gets a line, so that gaining or losing one shows up as a
    // difference.
    if (!body)
    {
        out << "    collision none\n";
        return;
    }
    // The casts make the stream print numbers; a value of a character type would otherwise come
    // out as a character.
    out << "    collision type " << int(body->GetCollisionType()) << " thickness "
        << Number(body->GetCollisionThickness()) << " z " << int(body->GetZCollision()) << " with";
    // Asks for the z values 0 to 254 one by one and lists those this body can collide with, so the
    // list is in rising order.
    for (int32_t z = 0; z < 255; ++z)
    {
        if (body->GetCanCollid(z))
            out << " " << z;
    }
    out << " idle " << body->GetUpdateOnIdle() << " tilemap " << body->GetBoundingRectangleCheckingTileMap()
        << " actor slot " << ActorSlot(factory, body->GetCollisionActor()) << " animation "
        << body->GetCurrentAnimationIndex() << " frame " << body->GetCurrentFrameIndex() << "\n";
}

// The sprite must have its scene node, and its animations their textures: both are followed
// without a test.
void DescribeSprite(std::ostream& out, const MyLevelFactory& factory, const Zemira::Sprite& sprite)
{
    out << "  sprite " << Quoted(sprite.GetName()) << " " << sprite.GetClassName() << " hud "
        << sprite.IsHUDObject() << " actor " << sprite.GetCollisionActorIndex() << "\n";
    DescribeCommon(out, sprite);
    const Engine::Sprite& node = *sprite.GetNode();
    for (int32_t i = 0; i < node.GetAnimationsCount(); ++i)
    {
        const Engine::SpriteAnimation& animation = *node.GetAnimation(i);
        out << "    animation " << i << " " << animation.name << " "
            << Core::GetFileName(animation.GetTexture()->GetFileName()) << " frames";
        // Column, row and delay of a frame: column 2 in row 0 with a delay of 0.1 reads "2,0:0.1".
        for (const Engine::SpriteFrame& frame : animation.frames)
            out << " " << frame.column << "," << frame.row << ":" << Number(frame.delay);
        out << "\n";
    }
    // The animation and frame it stands at now, which move on as the game runs, unlike the list
    // above.
    out << "    current " << node.GetCurrentAnimationIndex() << " " << node.GetCurrentFrameIndex()
        << " playing " << node.IsPlaying() << " loop " << node.GetLoop() << " speed "
        << Number(node.GetAnimationSpeed()) << " flips " << node.GetFlipHorizontal() << " "
        << node.GetFlipVertical() << "\n";
    DescribeCollision(out, factory, sprite);
}

void DescribeText(std::ostream& out, const Zemira::Text& text)
{
    // Of the font only its presence is told, so a change of typeface does not show here.
    out << "  text " << Quoted(text.GetName()) << " " << text.GetClassName() << " hud " << text.IsHUDObject()
        << " font " << (text.GetNode()->GetFont() ? "loaded" : "none") << "\n";
    out << "    says " << Quoted(text.GetText()) << "\n";
    DescribeCommon(out, text);
}

void DescribeSound(std::ostream& out, const Zemira::Sound& sound)
{
    // The hud flag is read from the scene node here, where the sprite, text and particle writers
    // ask the object itself.
    out << "  sound " << Quoted(sound.GetName()) << " " << sound.GetClassName() << " hud "
        << sound.GetSceneNode()->screenSpace << "\n";
    out << "    file " << Quoted(Core::GetFileName(sound.GetFileName())) << " loaded "
        << (sound.GetSoundData() != nullptr) << " positioning " << sound.GetPositioning() << " intensity "
        << Number(sound.GetIntensity()) << " looping " << sound.GetLooping() << " split "
        << Number(sound.GetSplit()) << " whole " << sound.GetLoadWhole() << " volume "
        << Number(sound.GetVolume()) << " pitch " << Number(sound.GetPitch()) << "\n";
    DescribeCommon(out, sound);
}

std::string DescribeEmitter(const Zemira::ParticleEmitter* emitter)
{
    // A null emitter passes both casts as null and ends as "none". An emitter of another type is
    // given by its class name alone, without its settings.
    if (auto* point = dynamic_cast<const Zemira::PointEmitter*>(emitter))
        return std::string(point->GetClassName()) + " at " + Point(point->GetPosition()) + " angles " +
               Number(point->GetMinAngle()) + " to " + Number(point->GetMaxAngle());
    if (auto* disk = dynamic_cast<const Zemira::DiskEmitter*>(emitter))
        return std::string(disk->GetClassName()) + " at " + Point(disk->GetCentre()) + " radius " +
               Number(disk->GetRadius());
    return emitter ? emitter->GetClassName() : "none";
}

void DescribeParticleSystem(std::ostream& out, const Zemira::ParticleSystem& system)
{
    const Math::Vector2D& gravity = system.GetGravity();
    out << "  particles " << Quoted(system.GetName()) << " " << system.GetClassName() << " hud "
        << system.IsHUDObject() << "\n";
    // The texture is reached through the engine's own system, which must exist by now.
    out << "    texture " << Core::GetFileName(system.GetEngineSystem()->texture->GetFileName()) << " count "
        << system.GetParticleCount() << " box " << Number(system.GetBoundingSize()) << " gravity "
        << Number(gravity.x) << " " << Number(gravity.y) << " emitter "
        << DescribeEmitter(system.GetEmitter()) << "\n";
    out << "    blend " << system.GetSrcBlendFactor() << " " << system.GetDstBlendFactor() << " recycle "
        << system.GetRecycleParticles() << " direction " << system.GetParticleDirection() << " local "
        << system.GetUseLocalCoordinates() << "\n";
    DescribeCommon(out, system);
}

void DescribeObject(std::ostream& out, const MyLevelFactory& factory, const Zemira::GameObject& object)
{
    // The first cast that succeeds decides, so an object is described once, and a class derived
    // from one of these types is written as that type. Its own class name still appears in the
    // line. Anything else gets the plain form at the end.
    if (auto* sound = dynamic_cast<const Zemira::Sound*>(&object))
        DescribeSound(out, *sound);
    else if (auto* system = dynamic_cast<const Zemira::ParticleSystem*>(&object))
        DescribeParticleSystem(out, *system);
    else if (auto* sprite = dynamic_cast<const Zemira::Sprite*>(&object))
        DescribeSprite(out, factory, *sprite);
    else if (auto* text = dynamic_cast<const Zemira::Text*>(&object))
        DescribeText(out, *text);
    else if (auto* camera = dynamic_cast<const Zemira::Camera*>(&object))
    {
        out << "  camera " << Quoted(camera->GetName()) << " " << camera->GetClassName() << " fov "
            << Number(camera->GetFOV()) << "\n";
        DescribeCommon(out, *camera);
    }
    else
    {
        out << "  object " << Quoted(object.GetName()) << " " << object.GetClassName() << "\n";
        DescribeCommon(out, object);
    }
}

bool LayerHolds(const Zemira::Layer& layer, const Zemira::GameObject* object)
{
    // Looking up the name narrows the search, but objects can share a name, as the rooms of level
    // 1 do. Only the address tells whether this very object is in the layer.
    const Zemira::FiledObjects* filed = layer.FindGameObjectsByName(object->GetName());
    if (!filed)
        return false;
    for (const Core::Pointer<Zemira::GameObject>& entry : *filed)
    {
        if (entry.Get() == object)
            return true;
    }
    return false;
}

void DescribeLayer(std::ostream& out, const Zemira::Layer& layer)
{
    float sx = 0.0f;
    float sy = 0.0f;
    layer.GetScale(sx, sy);
    out << "layer " << layer.GetIndex() << " " << Quoted(layer.GetName()) << " z "
        << Number(layer.GetZOrder()) << " scale " << Number(sx) << " " << Number(sy) << " rotation "
        << Number(layer.GetRotation()) << "\n";
    // The collision layers belong to the running game's engine, so a game must be up while a level
    // is described.
    const Collision2D::CollisionLayer* collision =
        Zemira::Game::GetInstance()->GetCollisionEngine()->GetLayer(layer.GetCollisionId());
    if (!collision)
    {
        out << "  collision layer none\n";
        return;
    }
    const Collision2D::CollisionGrid& grid = collision->GetGrid();
    // The slot counts are printed less one: a count of 5 reads as 4.
    out << "  grid " << Point(grid.GetOrigin()) << " " << grid.GetWidth() << " x " << grid.GetHeight()
        << " static segments " << collision->GetStaticLineSegmentSlots().count - 1 << " circles "
        << collision->GetStaticCircleSlots().count - 1 << "\n";
}
} // namespace

// Pictures, when asked for, need windows of their full size.
RunningGame::RunningGame(uint32_t startLevel, int32_t width, int32_t height,
                         ::Test::GameHarness::Drawing drawing)
    : harness(std::getenv("GAME_SCREENSHOT_DIR") ? ::Test::GameHarness::Drawing::FullWindow : drawing)
{
    // The factory is handed to the game and also kept here, because the describing functions need
    // it to find objects and actors by slot.
    factory = new MyLevelFactory();
    game = &harness.Start(new MyGame(factory, ::Test::GameHarness::Settings(width, height), startLevel));
}

// The index must be that of the level passed in: the camera and the object slots are looked up by
// it, while layers, viewports and music come from the level itself.
std::string DescribeLevel(const MyLevelFactory& factory, uint32_t index, const Zemira::Level& level)
{
    std::ostringstream out;
    out << "level " << index << " " << Quoted(level.GetName()) << " " << level.GetClassName()
        << " clear back buffer " << level.GetClearBackBuffer() << "\n";
    // A level without a jukebox gets no line for it; one without a current playlist gets the line
    // without tracks.
    if (Zemira::JukeBox* jukeBox = level.GetJukeBox())
    {
        out << "jukebox";
        if (Zemira::Playlist* list = jukeBox->GetCurrentPlaylist())
        {
            for (uint32_t t = 0; t < list->GetTrackCount(); ++t)
                out << " track "
                    << Quoted(Core::GetFileName(list->GetTrack(static_cast<int32_t>(t))->fileName));
        }
        out << " fade " << Number(jukeBox->GetFadeTime()) << " repeat " << jukeBox->GetRepeat() << " shuffle "
            << jukeBox->GetShuffle() << " music " << jukeBox->IsMusicOn() << " volume "
            << Number(jukeBox->GetTargetVolume()) << "\n";
    }
    for (uint32_t v = 0; v < level.GetViewportsCount(); ++v)
    {
        const Zemira::Viewport& viewport = *level.GetViewport(v);
        const Math::Vector4D& clear = viewport.GetClearColor();
        out << "viewport " << Point(viewport.GetPosition()) << " " << viewport.GetWidth() << " x "
            << viewport.GetHeight() << " clear " << Number(clear.x) << " " << Number(clear.y) << " "
            << Number(clear.z) << " " << Number(clear.w) << " camera "
            << (viewport.GetCamera() ? Quoted(viewport.GetCamera()->GetName()) : "none") << "\n";
    }

    // The objects in the order they were built, which is the order they
    // enter their layers; the camera was built first, into layer 2.
    std::vector<const Zemira::GameObject*> built;
    built.push_back(factory.GetCamera(index));
    // The level's slots run from its own first up to the next level's first, which is not
    // included. For the last level this asks for the index one past it, so that has to give the
    // end of the slots.
    const uint32_t first = MyLevelFactory::GetFirstObjectReference(index);
    const uint32_t end = MyLevelFactory::GetFirstObjectReference(index + 1);
    for (uint32_t slot = first; slot < end; ++slot)
        built.push_back(factory.GetObjectReference(slot));

    for (uint32_t i = 0; i < level.GetLayersCount(); ++i)
    {
        const Zemira::Layer& layer = *level.GetLayer(i);
        DescribeLayer(out, layer);
        for (const Zemira::GameObject* object : built)
        {
            // Slots may be empty and are passed over. Going through the build list, not the
            // layer's own store, gives a fixed order. An object that is in no layer does not
            // appear here.
            if (object && LayerHolds(layer, object))
                DescribeObject(out, factory, *object);
        }
    }
    // Mounts follow after all layers, as pairs of names, so carrier and carried object need not
    // share a layer.
    for (const Zemira::GameObject* object : built)
    {
        if (!object)
            continue;
        for (const Zemira::GameObject* mounted : object->GetMounts())
            out << "mount " << Quoted(object->GetName()) << " carries " << Quoted(mounted->GetName()) << "\n";
    }
    return out.str();
}

// Writes the collision shapes of all actors, slot by slot. Every slot must be filled, as the actor
// is used without a test for null.
std::string DescribeActors(const MyLevelFactory& factory)
{
    std::ostringstream out;
    for (uint32_t slot = 0; slot < CollisionActors::kSlotCount; ++slot)
    {
        const Collision2D::CollisionActor* actor = factory.GetCollisionActor(slot);
        out << "actor " << slot << " animations " << actor->animations.size() << "\n";
        for (size_t a = 0; a < actor->animations.size(); ++a)
        {
            const Collision2D::CollisionAnimation& animation = *actor->animations[a];
            for (size_t f = 0; f < animation.frames.size(); ++f)
            {
                const Collision2D::CollisionFrame& frame = *animation.frames[f];
                // The unflipped shapes are written here and below, so the text does not depend on
                // which way a sprite happens to face.
                out << "  animation " << a << " frame " << f << " rectangle "
                    << Rectangle(frame.rectangleNoFlip) << "\n";
                for (const Collision2D::DynamicCollisionLineSegment* segment : frame.lineSegments)
                {
                    const Math::LineSegment2D& s = segment->lineSegmentNoFlip;
                    out << "    segment " << Point(s.a) << " " << Point(s.b) << " id " << segment->userId
                        << "\n";
                }
                for (const Collision2D::DynamicCollisionCircle* circle : frame.circles)
                    out << "    circle " << Point(circle->circleNoFlip.center) << " radius "
                        << Number(circle->circleNoFlip.radius) << " id " << circle->userId << "\n";
                for (const Collision2D::DynamicCollisionHotSpot* hotSpot : frame.hotSpots)
                    out << "    hot spot " << Point(hotSpot->hotSpotNoFlip) << "\n";
            }
        }
    }
    return out.str();
}

void ExpectMatchesGolden(const std::string& text, const std::string& fileName)
{
    // GAME_TEST_DATA_DIR is a string literal set by the build, so the tests find their files from
    // any working directory.
    const std::string path = std::string(GAME_TEST_DATA_DIR) + "/" + fileName;
    if (std::getenv("GAME_GOLDEN_UPDATE"))
    {
        // Binary here and in the read below, so that line ends are not converted and the
        // comparison is byte for byte. The temporary stream closes the file at the end of the
        // statement. Nothing is compared in this mode.
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream file(path, std::ios::binary);
    // A failed assertion leaves only this function; the calling test goes on unless it checks for
    // a fatal failure.
    ASSERT_TRUE(file) << "no golden file " << path << " (GAME_GOLDEN_UPDATE=1 writes it)";
    std::stringstream expected;
    expected << file.rdbuf();
    EXPECT_EQ(text, expected.str()) << "differs from " << path;
}

void SaveScreenshotIfAsked(MyGame& game, const std::string& name)
{
    const char* folder = std::getenv("GAME_SCREENSHOT_DIR");
    if (!folder)
        return;
    const std::string path = std::string(folder) + "/" + name + ".png";
    // SaveFrameIfAsked takes the name of an environment variable, not a path, so the path is
    // passed that way. The 1 replaces the value left by an earlier picture.
    setenv("GAME_SCREENSHOT_FILE", path.c_str(), 1);
    // Draws a fresh frame to read back. This also moves the game on by a sixtieth of a second, so
    // a description made after the picture is one update later than one made before it.
    game.Update(1.0f / 60.0f);
    ::Test::SaveFrameIfAsked(game.GetRenderer()->ReadPixels(), game.GetWidth(), game.GetHeight(),
                             "GAME_SCREENSHOT_FILE");
}
} // namespace GameTest
