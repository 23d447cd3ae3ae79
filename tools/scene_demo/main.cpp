// scene_demo <resource tree> [screenshot.png]
//
// Draws a fixed scene from the game's resource tree into a hidden window: the
// player's walk cycle, a line of text in the default font, a burst of
// particles, a circle and a few lines. The scene steps a fixed number of
// frames of a fixed length, so every run draws the same picture. With a file
// name, the last frame is written there as a PNG (top row first).
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/pal/PAL_Window.h"
#include "render/renderer/Internal_OGLRenderer.h"
#include "render/renderer/Internal_TextureOGL.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/scene/Engine_BitmapFont.h"
#include "render/scene/Engine_Camera.h"
#include "render/scene/Engine_Circle.h"
#include "render/scene/Engine_Lines.h"
#include "render/scene/Engine_ParticleSystem.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Engine_Sprite.h"
#include "render/scene/Engine_Text.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "render/scene/Engine_Viewport.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// With a 90-degree field of view, the plane at this depth shows one unit per pixel.
constexpr float kDepth = -kHeight / 2.0f;
constexpr int kFrames = 6;
constexpr float kFrameTime = 0.1f;

class DemoWindow : public PAL::Window
{
public:
    DemoWindow() : PAL::Window(kWidth, kHeight, Options()) {}
    static PAL::WindowOptions Options()
    {
        PAL::WindowOptions options;
        options.openGL = true;
        return options;
    }
};

Core::Pointer<Engine::TransformationGroup> Place(Engine::Group& parent, float x, float y, float scale)
{
    Core::Pointer<Engine::TransformationGroup> group = new (__FILE__, __LINE__) Engine::TransformationGroup();
    group->SetTransformation(Math::Matrix4::Translation(x, y, kDepth) *
                             Math::Matrix4::Scaling(scale, scale, 1.0f));
    parent.AddChild(group.Get());
    return group;
}

bool SavePng(const std::vector<uint8_t>& pixels, const char* path)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface)
        return false;
    // Read-back rows start at the bottom and are padded to four bytes.
    const size_t row = (static_cast<size_t>(kWidth) * 3 + 3) / 4 * 4;
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + surface->pitch * y,
                    &pixels[row * static_cast<size_t>(kHeight - 1 - y)], static_cast<size_t>(kWidth) * 3);
    const bool saved = IMG_SavePNG(surface, path) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

int Run(const std::string& tree, const char* screenshot)
{
    auto adapter = std::make_unique<Renderer::AdapterHolder>();
    auto window = std::make_unique<DemoWindow>();
    if (!window->GetSDLWindow())
    {
        std::fprintf(stderr, "scene_demo: no window: %s\n", SDL_GetError());
        return 1;
    }
    Renderer::DisplaySettings settings(kWidth, kHeight);
    settings.window = window.get();
    Core::Pointer<Renderer::IRenderer> renderer = Renderer::IRenderer::Create(settings);
    auto* gl = dynamic_cast<Renderer::OGLRenderer*>(renderer.Get());
    if (!gl || !gl->HasContext())
    {
        std::fprintf(stderr, "scene_demo: no OpenGL context: %s\n", SDL_GetError());
        return 1;
    }

    int result = 0;
    {
        Core::Pointer<Engine::SceneGraph> scene = new (__FILE__, __LINE__) Engine::SceneGraph(renderer.Get());
        Core::Pointer<Engine::Camera> camera = new (__FILE__, __LINE__) Engine::Camera(90.0f, 1.0f, 1000.0f);
        scene->AddChild(camera.Get());
        Core::Pointer<Engine::Viewport> viewport =
            new (__FILE__, __LINE__) Engine::Viewport(0, 0, kWidth, kHeight, 0);
        viewport->SetClearColor(Math::Vector4D(0.08f, 0.08f, 0.12f, 1.0f));

        // The player's walk cycle: a 2 x 2 sheet of 32 x 32 frames, three used.
        Core::Pointer<Renderer::ITexture> sheet =
            Renderer::TextureOGL::Load((tree + "/Resources/Animations/PLAYERFRONT.png").c_str(), true);
        std::vector<Engine::SpriteFrame> frames = {{0, 0, 0.25f}, {1, 0, 0.25f}, {0, 1, 0.25f}};
        Core::Pointer<Engine::SpriteAnimation> walk =
            new (__FILE__, __LINE__) Engine::SpriteAnimation(sheet, 32, 32, frames);
        walk->SetName("walk");
        Core::Pointer<Engine::Sprite> player = new (__FILE__, __LINE__) Engine::Sprite({walk});
        player->Play(true);
        Place(*scene, -100.0f, 30.0f, 3.0f)->AddChild(player.Get());

        // A second copy, flipped and half transparent, one frame further on.
        Core::Pointer<Engine::Sprite> mirrored = new (__FILE__, __LINE__) Engine::Sprite({walk});
        mirrored->SetFlipHorizontal(true);
        mirrored->SetOpacity(0.5f);
        mirrored->SetCurrentFrameIndex(2, true);
        Place(*scene, -30.0f, 30.0f, 2.0f)->AddChild(mirrored.Get());

        // A line of text in the default font.
        Core::Pointer<Engine::Text> text =
            new (__FILE__, __LINE__) Engine::Text("Zem scene demo\nsprites, text, particles", false);
        text->SetFont(new (__FILE__, __LINE__) Engine::BitmapFont(
            (tree + "\\Resources\\Fonts\\DefaultFont\\DefaultFont").c_str()));
        text->color = Math::Vector4D(1.0f, 0.9f, 0.6f, 1.0f);
        Place(*scene, -150.0f, -60.0f, 0.75f)->AddChild(text.Get());

        // A burst of particles in rings, the outer ones smaller and fainter.
        Core::Pointer<Renderer::ITexture> spark = Renderer::TextureOGL::Load(
            (tree + "/Resources/ParticleSystems/Particle_Texture.png").c_str(), true);
        Core::Pointer<Engine::ParticleSystem> burst =
            new (__FILE__, __LINE__) Engine::ParticleSystem(spark, 48);
        burst->SetBoundingBoxSize(200.0f);
        burst->blendDestination = 1; // additive: one
        for (size_t k = 0; k < burst->particles.size(); ++k)
        {
            const float ring = static_cast<float>(k % 3);
            const float angle = static_cast<float>(k) * 7.5f * 3.14159265f / 180.0f * 3.0f;
            const float radius = 14.0f + 20.0f * ring;
            Engine::Particle& p = burst->particles[k];
            p.x = radius * std::cos(angle);
            p.y = radius * std::sin(angle);
            p.sizeX = p.sizeY = 0.35f - 0.08f * ring;
            p.angle = static_cast<float>(k) * 15.0f;
            p.red = 1.0f;
            p.green = 0.7f - 0.2f * ring;
            p.blue = 0.2f;
            p.alpha = 1.0f - 0.25f * ring;
        }
        Place(*scene, 90.0f, 40.0f, 1.0f)->AddChild(burst.Get());

        // A circle outline and a few lines.
        Core::Pointer<Engine::Circle> circle = new (__FILE__, __LINE__) Engine::Circle(36.0f, 5);
        circle->color = Math::Vector4D(0.3f, 0.9f, 1.0f, 1.0f);
        Place(*scene, 90.0f, -70.0f, 1.0f)->AddChild(circle.Get());
        Core::Pointer<Engine::Lines> lines = new (__FILE__, __LINE__) Engine::Lines();
        lines->AddLine({-150, 110, 0}, {150, 110, 0});
        lines->AddLine({-150, -110, 0}, {150, -110, 0});
        lines->AddLine({50, -70, 0}, {130, -70, 0});
        lines->AddLine({90, -110, 0}, {90, -30, 0});
        lines->color = Math::Vector4D(0.9f, 0.3f, 0.5f, 1.0f);
        Place(*scene, 0.0f, 0.0f, 1.0f)->AddChild(lines.Get());

        std::vector<uint8_t> pixels;
        for (int frame = 0; frame < kFrames; ++frame)
        {
            scene->ClearWindow(Math::Vector4D(0, 0, 0, 1));
            scene->UpdateScene(kFrameTime);
            scene->viewportCount = 1;
            scene->viewportIndex = 0;
            scene->RenderView(camera, viewport);
            pixels = renderer->ReadPixels();
            renderer->Present();
        }
        std::printf("scene_demo: player on frame %d\n", player->GetCurrentFrameIndex());

        if (screenshot && !SavePng(pixels, screenshot))
        {
            std::fprintf(stderr, "scene_demo: cannot write %s: %s\n", screenshot, SDL_GetError());
            result = 1;
        }
    }
    renderer = nullptr;
    window.reset();
    adapter.reset();
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: scene_demo <resource tree> [screenshot.png]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "scene_demo: %s\n", SDL_GetError());
        return 1;
    }
    const int result = Run(argv[1], argc > 2 ? argv[2] : nullptr);
    SDL_Quit();
    return result;
}
