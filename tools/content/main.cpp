// Writes the game's whole resource tree: sprite sheets, particle textures, the
// bitmap font, sounds and music, the icon, the GUI cursor and the static
// collision texts. Everything is drawn or synthesised here, deterministically.
//
// Usage: content_generator <output dir> [--review <dir>]
// The output dir is the one that holds the game's executable; the tree goes to
// <output dir>/Resources, with a contact sheet at <output dir>/contact_sheet.png.
#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/content/Content_CollisionTexts.h"
#include "tools/content/Content_ContactSheet.h"
#include "tools/content/Content_EffectArt.h"
#include "tools/content/Content_Files.h"
#include "tools/content/Content_IconArt.h"
#include "tools/content/Content_PixelFont.h"
#include "tools/content/Content_Sheet.h"
#include "tools/content/Content_Sound.h"

using namespace Content;

namespace
{
// Runs body(0 .. count-1) on a few threads; the first exception is rethrown.
void ParallelFor(size_t count, const std::function<void(size_t)>& body)
{
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto worker = [&]
    {
        for (size_t i; (i = next.fetch_add(1)) < count;)
        {
            try
            {
                body(i);
            }
            catch (...)
            {
                std::lock_guard<std::mutex> lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    unsigned n = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

void Append(std::vector<Sheet>& all, std::vector<Sheet>&& more)
{
    for (Sheet& s : more)
        all.push_back(std::move(s));
}

// Enlarged details for a person to look at.
void WriteReview(const std::string& dir, const std::vector<Sheet>& sheets, const Canvas& fontTexture)
{
    auto find = [&](const std::string& name) -> const Sheet&
    {
        for (const Sheet& s : sheets)
            if (s.name == name)
                return s;
        throw std::runtime_error("no sheet " + name);
    };
    // Every character sheet at 4x, one row per figure.
    Canvas chars(8 * 64 * 4 + 9 * 8, 2 * 64 * 4 + 3 * 8);
    chars.Fill(Rgb(70, 72, 70));
    for (int i = 0; i < 16; ++i)
    {
        const Sheet& s = sheets[i];
        chars.BlitScaled(s.image, 0, 0, s.image.Width(), s.image.Height(), 8 + (i % 8) * (256 + 8),
                         8 + (i / 8) * (256 + 8), 4);
    }
    WritePng(dir + "/characters_x4.png", chars);
    const Sheet& room = find("ROOM");
    WritePng(dir + "/room.png", room.image);
    Canvas fontBig(160 * 4, 160 * 4);
    fontBig.Fill(Rgb(20, 20, 24));
    fontBig.BlitScaled(fontTexture, 0, 0, 160, 160, 0, 0, 4);
    WritePng(dir + "/font_x4.png", fontBig);
    Canvas small(6 * 64 * 6, 64 * 6);
    small.Fill(Rgb(60, 62, 60));
    const char* names[] = {"RETICULE", "COMPASS", "CURSOR", "BULLET", "SHADOW", "ITEM"};
    for (int i = 0; i < 6; ++i)
    {
        const Sheet& s = find(names[i]);
        int f = 64 / std::max(s.image.Width(), s.image.Height());
        small.BlitScaled(s.image, 0, 0, s.image.Width(), s.image.Height(), i * 384, 0, 6 * std::max(f, 1));
    }
    WritePng(dir + "/small_x6.png", small);

    // Single frames, much enlarged.
    Canvas zoom(6 * 32 * 10, 32 * 10);
    zoom.Fill(Rgb(90, 92, 88));
    const std::pair<const char*, int> frames[] = {{"PLAYERFRONT", 0}, {"PLAYERFRONT", 1},
                                                  {"PLAYERRIGHT", 0}, {"ENEMYFRONT", 0},
                                                  {"ENEMYFRONT", 2},  {"ENEMYBACKRIGHT", 1}};
    for (int i = 0; i < 6; ++i)
    {
        const Sheet& s = find(frames[i].first);
        zoom.BlitScaled(s.image, s.FrameX(frames[i].second), s.FrameY(frames[i].second), 32, 32, i * 320, 0,
                        10);
    }
    WritePng(dir + "/figures_x10.png", zoom);

    // A mock-up of the play field: 3 x 3 rooms under the game's tints, the player,
    // an enemy, the spotlight, the ceilings and grain, at 1 unit = 1 pixel.
    Canvas scene(768, 768);
    scene.Fill(Rgb(0, 0, 0));
    const int layout[9] = {1, 0, 2, 0, 0, 6, 2, 7, 1};
    for (int i = 0; i < 9; ++i)
    {
        int f = layout[i];
        float light = i == 4 ? 1.0f : 0.55f;
        Canvas cell = room.image.Crop(room.FrameX(f), room.FrameY(f), 256, 256);
        scene.BlitTinted(cell, (i % 3) * 256, (i / 3) * 256, Rgb(102, 102, 102), 1.0f);
        (void)light;
    }
    const Sheet& shadow = find("SHADOW");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            scene.Blend(368 + x, 396 + y, shadow.image.At(x, y * 2), 0.4f);
    const Sheet& player = find("PLAYERRIGHT");
    scene.BlitTinted(player.image.Crop(0, 0, 32, 32), 368, 368, Rgb(153, 153, 153), 1.0f);
    const Sheet& enemy = find("ENEMYLEFT");
    scene.BlitTinted(enemy.image.Crop(0, 0, 32, 32), 520, 372, Rgb(255, 255, 255), 0.6f);
    const Sheet& spot = find("SPOTLIGHT");
    scene.Blit(spot.image.Crop(650 - 384, 650 - 384, 768, 768), 0, 0, 0.8f);
    const Sheet& ceiling = find("CEILING");
    for (int i = 0; i < 9; ++i)
        scene.BlitTinted(ceiling.image, (i % 3) * 256, (i / 3) * 256, Rgb(51, 51, 51), 1.0f);
    WritePng(dir + "/scene_mock.png", scene);

    // The main menu with its buttons where the menu places them (START lit).
    Canvas menu = find("MENU").image;
    const std::pair<const char*, int> buttons[] = {{"STARTBUTTON", 150},
                                                   {"TIMETRIAL", 50},
                                                   {"CONTROLSBUTTON", -50},
                                                   {"CREDITSBUTTON", -150},
                                                   {"EXITBUTTON", -250}};
    for (const auto& b : buttons)
    {
        const Sheet& s = find(b.first);
        int frame = b.second == 150 ? 1 : 0;
        menu.Blit(s.image.Crop(s.FrameX(frame), s.FrameY(frame), s.FrameWidth(), s.FrameHeight()),
                  512 - s.FrameWidth() / 2, 384 - b.second - s.FrameHeight() / 2);
    }
    WritePng(dir + "/menu_mock.png", menu);

    // A tutorial page under the blinking hint, drawn where the game draws it.
    static const PixelFont font;
    Canvas page(1024, 768);
    page.Fill(Rgb(64, 64, 64));
    const Sheet& t1 = find("TUTORIAL1");
    page.Blit(t1.image, 512 - t1.image.Width() / 2, 384 - t1.image.Height() / 2);
    // Text quads rise from the pen: the first line spans y -356 .. -340.
    font.Draw(page, 512 + 270 + PixelFont::InkLeft, 384 + 356 - 16 + PixelFont::InkTop,
              "Press spacebar to skip.", 1, Rgb(255, 255, 255));
    WritePng(dir + "/tutorial_mock.png", page);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <output dir> [--review <dir>]\n", argv[0]);
        return 2;
    }
    // Large canvases come and go; keep freed memory for reuse instead of handing
    // it back to the system and faulting it in again.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    const std::string out = argv[1];
    const std::string res = out + "/Resources/";
    try
    {
        // The families are independent: draw them side by side.
        auto characters = std::async(std::launch::async, MakeCharacterSheets);
        auto rooms = std::async(std::launch::async, MakeRoomSheets);
        auto effects = std::async(std::launch::async, MakeEffectSheets);
        auto interface = std::async(std::launch::async, MakeInterfaceSheets);
        auto effectsSound = std::async(std::launch::async, MakeSoundEffects);
        auto music = std::async(std::launch::async, MakeMusic);
        std::vector<Sheet> sheets;
        Append(sheets, characters.get());
        Append(sheets, rooms.get());
        Append(sheets, effects.get());
        Append(sheets, interface.get());
        ParallelFor(sheets.size(), [&](size_t i)
                    { WritePng(res + "Animations/" + sheets[i].name + ".png", sheets[i].image); });

        WritePng(res + "ParticleSystems/Particle_Texture.png", MakeSmokeTexture());
        WritePng(res + "ParticleSystems/120px-Sparkle_sprite2.png", MakeSparkleTexture());

        PixelFont font;
        Canvas fontTexture = font.BuildTexture();
        WritePng(res + "Fonts/DefaultFont/DefaultFont.png", fontTexture);
        WriteBytes(res + "Fonts/DefaultFont/DefaultFont.fbf", font.BuildGlyphTable(u"DefaultFont"));

        for (const SoundFile& s : effectsSound.get())
            WriteWav(res + s.path, s.samples, SampleRate);
        for (const SoundFile& s : music.get())
            WriteWav(res + s.path, s.samples, SampleRate);

        WriteIcon(res + "GameIcon/GameIcon.ico", {MakeIcon(32), MakeIcon(48)});
        WritePng(res + "Cursors/Arrow.png", MakeArrowCursor());
        for (const CollisionText& t : MakeCollisionTexts())
            WriteText(res + "Layers Collisions/" + t.name, t.text);

        WritePng(out + "/contact_sheet.png", MakeContactSheet(sheets, fontTexture));
        if (argc >= 4 && std::string(argv[2]) == "--review")
            WriteReview(argv[3], sheets, fontTexture);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "content_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
