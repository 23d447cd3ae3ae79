// Framework records of a save game: the game object's part, every class that
// adds to it, and the layer, level, viewport, jukebox and playlist records.
// Each sample is made by hand; reading goes through the class registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_GameObject.h"
#include "framework/sound/Zemira_Jukebox.h"
#include "framework/sound/Zemira_Playlist.h"
#include "framework/sound/Zemira_Sound.h"
#include "tests/formats/LayoutFixture.h"
#include "tests/sound/SoundTestFiles.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LeakCheck.h"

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

std::string GameDirectory()
{
    return Zemira::Game::GetDirectory().c_str();
}

// A resource as the game names it: under its folder's "Resources".
std::string GamePath(const std::string& resource, const std::string& directory = GameDirectory())
{
    return directory + "\\Resources\\" + resource;
}

// Test programs run side by side, each case in a process of its own: the
// files of each are its own.
const std::string& ProcessTag()
{
    static const std::string tag = std::to_string(::getpid());
    return tag;
}

// Sounds and music hold the sound engine's data: their records are written
// and read in a running game, which loads the files from its own folder
// (this program's). The files are generated tones, removed with the game.
class SoundGame
{
public:
    explicit SoundGame(const std::vector<std::string>& resources)
    {
        for (const std::string& resource : resources)
        {
            std::string path = GamePath(resource);
            std::replace(path.begin(), path.end(), '\\', '/');
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            // Four seconds: every source still plays when the record is read back.
            SoundTest::WavDescription wav;
            wav.audio = SoundTest::ToBytes(SoundTest::MakeTone(440.0, wav.rate, 4 * wav.rate, 1));
            const SoundTest::Bytes bytes = SoundTest::MakeWav(wav);
            std::FILE* file = std::fopen(path.c_str(), "wb");
            if (file)
            {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
            written.push_back(path);
        }
#ifdef ENGINE_LEAK_CHECK
        // Mesa and OpenAL keep blocks made while the window and the device open.
        __lsan_disable();
#endif
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("records");
        harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
#ifdef ENGINE_LEAK_CHECK
        __lsan_enable();
#endif
    }
    ~SoundGame()
    {
        std::error_code ignored;
        for (const std::string& path : written)
        {
            std::filesystem::remove(path, ignored);
            // A folder of this process's own goes with its files.
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            if (folder.filename().string().ends_with(ProcessTag()))
                std::filesystem::remove(folder, ignored);
        }
    }

private:
    ::Test::GameHarness harness;
    std::vector<std::string> written;
};

// The case, with its sample written and its fixture read back in a game
// that has these resource files.
Case InSoundGame(Case c, const std::vector<std::string>& resources)
{
    c.write = [resources, write = c.write](Core::File& file)
    {
        SoundGame game(resources);
        write(file);
    };
    c.readBack = [resources, readBack = c.readBack](Core::File& in, Core::File& out)
    {
        SoundGame game(resources);
        return readBack(in, out);
    };
    return c;
}

std::string SoundName()
{
    return "hum" + ProcessTag() + ".wav";
}

std::vector<std::string> SoundFiles()
{
    return {"Sounds\\" + SoundName()};
}

Core::Pointer<Core::Object> SampleSound()
{
    auto* sound = WithId<Zemira::Sound>(13, GamePath(SoundFiles()[0]).c_str(), Zemira::Sound::kAtOwnDepth,
                                        7.5f, true, 0.25f, true);
    sound->SetVolume(0.5f);
    sound->SetPitch(1.5f);
    sound->Play(false);
    return Made(sound);
}

Fixture SoundFixture()
{
    Fixture f = Part("Zemira::Sound", 13);
    f.Str(SoundName()).U32(2).F32(0.25f).U8(1); // file, positioning, split, load whole
    f.Floats({0.5f, 1.5f, 7.5f});               // volume, pitch, intensity
    f.U8(1).U8(1);                              // looping, playing
    return f;
}

std::vector<std::string> MusicFiles()
{
    const std::string folder = "JukeBoxes\\Cellar" + ProcessTag() + "\\";
    return {folder + "one.wav", folder + "two.wav"};
}

// Two files, the "Default" list and a second one (the current), whose
// second track plays while the first fades out.
Core::Pointer<Core::Object> SampleJukeBox()
{
    const std::vector<std::string> files = MusicFiles();
    auto* box = new Zemira::JukeBox({GamePath(files[0]).c_str(), GamePath(files[1]).c_str()});
    const std::vector<SoundData*>& sounds = box->GetSounds();
    if (sounds.size() == 2)
    {
        Zemira::Playlist* night = box->CreatePlaylist("night");
        night->AddTrack(Zemira::Track{GamePath(files[1]).c_str(), sounds[1], 2, false});
        night->AddTrack(Zemira::Track{GamePath(files[0]).c_str(), sounds[0], 0, false});
    }
    box->SetCurrentPlaylist("night");
    box->SetShuffle(true);
    box->SetFadeTime(2.0f);
    box->PlayMusic(0);
    box->SetMusicVolume(0.5f, 2.0f); // rises by 0.25 a second
    box->Update(0.5f);               // to 0.125
    box->PlayMusic(1);               // the first fades out at -0.125 / 2 a second
    return Made(box);
}

// The lists name their files under `listDirectory`, the game's folder when
// they were saved.
Fixture JukeBoxFixture(const std::string& listDirectory = GameDirectory())
{
    const std::vector<std::string> files = MusicFiles();
    const std::string one = GamePath(files[0], listDirectory), two = GamePath(files[1], listDirectory);
    Fixture f;
    f.Ref("Zemira::JukeBox", 1);
    // The files from their "Resources" folder on; the lists name theirs whole.
    f.U32(2).Str("\\Resources\\" + files[0]).Str("\\Resources\\" + files[1]);
    f.U32(2);
    f.Ref("Zemira::Playlist", 2).Str("Default").Ref("Zemira::JukeBox", 1);
    f.U32(2).Str(one).I32(0).Str(two).I32(0);
    f.Ref("Zemira::Playlist", 3).Str("night").Ref("Zemira::JukeBox", 1);
    f.U32(2).Str(two).I32(2).Str(one).I32(0);
    f.Ref("Zemira::Playlist", 3);            // the current list
    f.I32(1).I32(0);                         // current track, repetitions
    f.U8(1).U8(0).U8(1);                     // playing, repeat, shuffle
    f.Floats({0.5f, 2, 0.25f, -0.0625f, 0}); // volume, fade time, fade-in and fade-out rates, elapsed
    f.U8(1);                                 // the track sounds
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
                Core::Pointer<Core::Object> object;
                std::vector<Core::Pointer<Zemira::GameObject>> held;
                {
                    // The mounts are kept before the read ends: a link to an
                    // object that nothing but the read holds is refused.
                    Core::File::LoadScope scope(in);
                    object = in.ReadObject();
                    held = HoldMounts(object.Get());
                }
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
        InSoundGame(ObjectCase("ZemiraJukeBoxPlaying", &SampleJukeBox, [] { return JukeBoxFixture(); }),
                    MusicFiles()),
        InSoundGame(ObjectCase("ZemiraSound", &SampleSound, &SoundFixture), SoundFiles()),
    };
}

// A save made under another game folder (a moved installation): the
// jukebox finds its files by their "Resources" names, and so do its lists,
// which keep their tracks and play; written again, they name the files
// where they are now.
TEST(JukeBoxRecord, ListsSavedUnderAnotherGameFolderKeepTheirTracks)
{
    const std::vector<uint8_t> moved = JukeBoxFixture("/games/old install").data;
    SoundGame game(MusicFiles());
    Core::MemoryFile in(moved.data(), static_cast<uint32_t>(moved.size()));
    Core::Pointer<Zemira::JukeBox> box = in.ReadObjectAs<Zemira::JukeBox>();
    ASSERT_TRUE(box && !in.HasFailed());
    ASSERT_EQ(box->GetSounds().size(), 2u);
    // The saved lists, in their order, and no other.
    ASSERT_EQ(box->GetPlaylists().size(), 2u);
    EXPECT_EQ(box->GetPlaylists()[0]->GetName(), "Default");
    EXPECT_EQ(box->GetPlaylists()[1]->GetName(), "night");
    EXPECT_EQ(box->GetCurrentPlaylist(), box->GetPlaylists()[1].Get());
    EXPECT_EQ(box->GetCurrentPlaylist()->GetTrackCount(), 2u);
    EXPECT_TRUE(box->IsPlaying());

    Core::MemoryFile out;
    out.WriteObject(box.Get());
    EXPECT_EQ(std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize()), JukeBoxFixture().data);
}
} // namespace Layout
