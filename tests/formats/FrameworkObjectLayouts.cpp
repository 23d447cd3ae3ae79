// Framework records of a save game: the game object's part, every class that
// adds to it, and the layer, level, viewport, jukebox and playlist records.
// Each sample is made by hand; reading goes through the class registry.
#include "framework/Zemira_Camera.h"
#include "framework/Zemira_Circle.h"
#include "framework/Zemira_GameObject.h"
#include "framework/Zemira_Jukebox.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"
#include "framework/Zemira_Line.h"
#include "framework/Zemira_Playlist.h"
#include "framework/Zemira_Sound.h"
#include "framework/Zemira_Sprite.h"
#include "framework/Zemira_Text.h"
#include "framework/Zemira_Viewport.h"
#include "tests/formats/LayoutFixture.h"

namespace Layout
{
namespace
{
// The game object's part with the values a new object holds, but for its
// id and name; `references` stands for the mounts, the support and the layer.
Fixture PlainObjectPart(uint32_t id, const Fixture& references = Fixture().U32(0).Null().Null(),
                        const std::string& name = "")
{
    return Fixture()
        .Floats({0, 0, 0, 0, 0}) // position, centre, angle
        .Then(references)
        .Str(name)
        .Floats({1, 1, 1, 1, 1, 1, 1}) // scale, opacity, colour
        .U8(1)                         // visible
        .Floats({0, 0, 0})             // life time, age, z-order
        .U32(id)
        .U32(0)
        .U32(0) // collision handle, physics id
        .U8(0)
        .U8(0)
        .U8(1)
        .U8(0) // destroyed, destroy requested, transform enabled, detached
        .U8(0)
        .Str("")
        .U8(0)
        .U8(0); // the script part: enabled, file, cloned, constructed
}

template <class T> Core::Pointer<Core::Object> Made(T* object)
{
    return Core::Pointer<Core::Object>(object);
}

// Objects take their ids from the process-wide counter.
template <class T, class... Args> T* WithId(uint32_t id, Args&&... args)
{
    Zemira::GameObject::SetIdCounter(id);
    return new (__FILE__, __LINE__) T(std::forward<Args>(args)...);
}

// Mounts are not counted: whoever mounts objects keeps them (a layer, in a
// game). The case holds them while the object is written.
std::vector<Core::Pointer<Zemira::GameObject>> HoldMounts(Core::Object* object)
{
    std::vector<Core::Pointer<Zemira::GameObject>> held;
    if (auto* gameObject = dynamic_cast<Zemira::GameObject*>(object))
    {
        for (Zemira::GameObject* mounted : gameObject->GetMounts())
            held.emplace_back(mounted);
    }
    return held;
}

Core::Pointer<Core::Object> SampleGameObject()
{
    auto* object = WithId<Zemira::GameObject>(5);
    object->SetName("crate");
    object->SetPosition(Math::Point2D(3, 4));
    object->SetCenter(Math::Point2D(1, 2));
    object->SetRotationAngle(90);
    object->SetScale(2, 3);
    object->SetOpacity(0.5f);
    object->SetModulationColor(0.25f, 0.5f, 0.75f, 1);
    object->SetVisible(false);
    object->SetLifeTime(8);
    object->SetZOrder(6);
    object->Mount(WithId<Zemira::GameObject>(6));
    object->Mount(WithId<Zemira::GameObject>(7));
    return Made(object);
}

Fixture GameObjectFixture()
{
    Fixture f;
    f.Ref("Zemira::GameObject", 1);
    f.Floats({3, 4, 1, 2, 90});
    // Two mounts (each written whole where it is first met), then the
    // support and the layer.
    f.U32(2);
    f.Ref("Zemira::GameObject", 2)
        .Then(PlainObjectPart(6, Fixture().U32(0).Ref("Zemira::GameObject", 1).Null()));
    f.Ref("Zemira::GameObject", 3)
        .Then(PlainObjectPart(7, Fixture().U32(0).Ref("Zemira::GameObject", 1).Null()));
    f.Null().Null();
    f.Str("crate").Floats({2, 3, 0.5f, 0.25f, 0.5f, 0.75f, 1}).U8(0).Floats({8, 0, 6});
    f.U32(5).U32(0).U32(0).U8(0).U8(0).U8(1).U8(0);
    f.U8(0).Str("").U8(0).U8(0);
    return f;
}

Core::Pointer<Core::Object> SampleLayer()
{
    auto* layer = new (__FILE__, __LINE__) Zemira::Layer();
    layer->SetName("walls");
    layer->SetZOrder(2);
    auto* object = WithId<Zemira::GameObject>(3);
    object->SetName("door");
    layer->AddGameObject(object);
    layer->Update(0.0f);
    layer->AddGameObject(WithId<Zemira::GameObject>(4));
    return Made(layer);
}

Fixture LayerFixture()
{
    // The layer writes its objects, and they name the layer back.
    const Fixture inLayer = Fixture().U32(0).Null().Ref("Zemira::Layer", 1);
    Fixture f;
    f.Ref("Zemira::Layer", 1).Str("walls").Floats({2, 1, 1, 0}).U32(0).U8(0).U8(0);
    // By name (ascending): "" holds the object still waiting, "door" the live one.
    f.U32(2);
    f.Str("").U32(1).Ref("Zemira::GameObject", 2).Then(PlainObjectPart(4, inLayer));
    f.Str("door").U32(1).Ref("Zemira::GameObject", 3).Then(PlainObjectPart(3, inLayer, "door"));
    f.U32(1).U32(3).Ref("Zemira::GameObject", 3); // by id
    f.U32(1).Ref("Zemira::GameObject", 2);        // pending adds
    f.U32(0);                                     // pending removals
    f.U8(0).U8(0).Floats({0, 0, 0, 1, 0, 0, 0, 1}).Floats({0, 0}).I32(1).I32(1).I32(1);
    return f;
}

// A new object's part, as each class below writes it first.
Fixture Part(const char* className, uint32_t id)
{
    return Fixture().Ref(className, 1).Then(PlainObjectPart(id));
}

Fixture SpriteFixture()
{
    Fixture f = Part("Zemira::Sprite", 11);
    f.U32(0);                               // no animations
    f.U8(0).U8(0).U8(1).F32(1).U8(0).U8(0); // flips, looping, speed, paused, playing
    f.U32(0).U32(0).U8(0).I32(2);           // animation, frame, HUD flag, collision actor
    f.U8(1).U8(0).U32(0).U32(0);            // collision data shown, rectangle, lines, circles
    f.Floats({0, 1, 0, 1});                 // display colour
    f.U32(0).U32(0);                        // display circles, lines
    return f;
}

Fixture LevelFixture()
{
    Fixture f;
    f.Ref("Zemira::Level", 1);
    f.U32(1).Ref("Zemira::Layer", 2).Str("ground").Floats({0, 1, 1, 0}).U32(0).U8(0).U8(0);
    f.U32(0).U32(0).U32(0).U32(0).U8(0).U8(0).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0}).I32(1).I32(1).I32(1);
    f.U32(1).Ref("Zemira::Viewport", 3).Str("main").Null().I32(0).I32(0).I32(320).I32(240);
    f.Floats({0, 0, 0, 1}).Str("").Str("");
    f.Floats({0.5f, 0.25f, 0, 1}).Str("cellar").Null().U8(0).U8(1).Str("");
    return f;
}
} // namespace

std::vector<Case> FrameworkObjectCases()
{
    return {
        []
        {
            Case c = ObjectCase("ZemiraGameObject", &SampleGameObject, &GameObjectFixture);
            c.write = [](Core::File& file)
            {
                Core::Pointer<Core::Object> object = SampleGameObject();
                const auto held = HoldMounts(object.Get());
                file.WriteObject(object.Get());
            };
            c.readBack = [](Core::File& in, Core::File& out)
            {
                Core::Pointer<Core::Object> object(in.ReadObject());
                const auto held = HoldMounts(object.Get());
                if (!object || in.HasFailed())
                    return false;
                out.WriteObject(object.Get());
                return true;
            };
            return c;
        }(),
        ObjectCase("ZemiraLayer", &SampleLayer, &LayerFixture),
        ObjectCase(
            "ZemiraCamera",
            []
            {
                auto* camera = WithId<Zemira::Camera>(8, 60.0f);
                return Made(camera);
            },
            [] { return Part("Zemira::Camera", 8).U8(0).F32(60); }),
        ObjectCase(
            "ZemiraCircle", [] { return Made(WithId<Zemira::Circle>(9, 2.5f)); },
            [] { return Part("Zemira::Circle", 9).F32(2.5f); }),
        ObjectCase(
            "ZemiraLine",
            [] { return Made(WithId<Zemira::Line>(10, Math::Point2D(1, 2), Math::Point2D(3, 4))); },
            [] {
                return Part("Zemira::Line", 10).Floats({1, 2, 3, 4});
            }),
        ObjectCase(
            "ZemiraSprite",
            []
            {
                auto* sprite =
                    WithId<Zemira::Sprite>(11, std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
                sprite->SetCollisionActorIndex(2);
                sprite->SetCollisionDataColor(Math::Vector4D(0, 1, 0, 1));
                sprite->SetVisibleCollisionData(true);
                return Made(sprite);
            },
            &SpriteFixture),
        ObjectCase(
            "ZemiraText",
            [] { return Made(WithId<Zemira::Text>(12, Core::String("hello"), Core::String())); },
            [] { return Part("Zemira::Text", 12).Str("hello").Str("").U8(0); }),
        ObjectCase(
            "ZemiraViewport",
            []
            {
                auto* viewport = new Zemira::Viewport(1, 2, 30, 40);
                viewport->SetName("map");
                viewport->SetClearColor(Math::Vector4D(0.5f, 0, 0, 1));
                return Made(viewport);
            },
            []
            {
                // No level runs: its name is empty, as is the background's.
                return Fixture()
                    .Ref("Zemira::Viewport", 1)
                    .Str("map")
                    .Null()
                    .I32(1)
                    .I32(2)
                    .I32(30)
                    .I32(40)
                    .Floats({0.5f, 0, 0, 1})
                    .Str("")
                    .Str("");
            }),
        ObjectCase(
            "ZemiraLevel",
            []
            {
                auto* level = new Zemira::Level();
                level->SetName("cellar");
                level->SetClearBackBuffer(true);
                level->SetClearColor(Math::Vector4D(0.5f, 0.25f, 0, 1));
                auto* layer = new Zemira::Layer();
                layer->SetName("ground");
                level->AddLayer(layer);
                auto* viewport = new Zemira::Viewport(0, 0, 320, 240);
                viewport->SetName("main");
                level->AddViewport(viewport);
                return Made(level);
            },
            &LevelFixture),
        ObjectCase(
            "ZemiraPlaylist",
            []
            {
                auto* list = new Zemira::Playlist("night", nullptr);
                return Made(list);
            },
            [] { return Fixture().Ref("Zemira::Playlist", 1).Str("night").Null().U32(0); }),
        ObjectCase(
            "ZemiraJukeBox", [] { return Made(new Zemira::JukeBox(std::vector<Core::String>())); },
            []
            {
                // No files; the list every jukebox starts with names its owner back.
                Fixture f;
                f.Ref("Zemira::JukeBox", 1).U32(0);
                f.U32(1).Ref("Zemira::Playlist", 2).Str("Default").Ref("Zemira::JukeBox", 1).U32(0);
                f.Ref("Zemira::Playlist", 2).I32(-1).I32(0).U8(0).U8(0).U8(0); // current list and track,
                                                                               // repetitions, flags
                f.Floats({1, 0, 0, 0, 0}).U8(0); // volume, fades, elapsed, playing
                return f;
            }),
    };
}
} // namespace Layout
