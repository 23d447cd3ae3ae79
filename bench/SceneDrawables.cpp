// The per-draw work of the scene's rebuilt meshes: a particle system turning
// its records into camera-facing quads (1k and 10k particles, three matrix
// products and six vertices each), and a text node laying out a paragraph of
// 200 characters (six vertices and coordinates per character). Both run
// every frame in every viewport, without OpenGL.
#include <benchmark/benchmark.h>

#include <string>

#include "render/scene/Engine_BitmapFont.h"
#include "render/scene/Engine_ParticleSystem.h"
#include "render/scene/Engine_Text.h"

namespace
{
void ParticleQuads(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    Core::Pointer<Engine::ParticleSystem> system =
        new (__FILE__, __LINE__) Engine::ParticleSystem(nullptr, count);
    system->particleWidth = 32.0f;
    system->particleHeight = 32.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        Engine::Particle& p = system->particles[static_cast<size_t>(k)];
        p.x = static_cast<float>(k % 100);
        p.y = static_cast<float>(k / 100);
        p.sizeX = p.sizeY = 1.0f;
        p.angle = static_cast<float>(k % 360);
        p.alpha = 1.0f;
    }
    const Math::Matrix4 view = Math::Matrix4::RotationZ(30.0f) * Math::Matrix4::Translation(-50, -50, -200);
    for (auto _ : state)
    {
        system->BuildQuads(view);
        benchmark::DoNotOptimize(system->GetMesh()->vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ParticleQuads)->Arg(1000)->Arg(10000);

void TextLayout(benchmark::State& state)
{
    Engine::GlyphTable table;
    table.header[Engine::GlyphTable::kCellSize] = 32;
    table.header[Engine::GlyphTable::kLineHeight] = 36;
    for (auto& glyph : table.glyphs)
    {
        glyph.advance = 18;
        glyph.spacing = 2;
        glyph.xOffset = 0.5f;
    }
    std::string paragraph;
    while (paragraph.size() < 200)
        paragraph += "The lights went out in the east wing.\n";
    paragraph.resize(200);
    Core::Pointer<Engine::Text> text = new (__FILE__, __LINE__) Engine::Text(paragraph.c_str(), false);
    text->SetFont(new (__FILE__, __LINE__) Engine::BitmapFont("bench", table, 512));
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(text->Layout(minX, maxX, minY, maxY));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(TextLayout);
} // namespace
