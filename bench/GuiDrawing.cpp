// The GUI's per-frame work without OpenGL: the drawing context laying out a
// 200-character caption (a glyph quad per character, clipped), and a HUD
// update over a form holding 100 controls (input, depths, rectangles, the
// hover search and the drawing of the form).
#include <benchmark/benchmark.h>

#include <string>

#include "gui/Gui_Form.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_HUD.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
Core::Pointer<Engine::BitmapFont> MakeFont()
{
    Engine::GlyphTable table;
    table.header[Engine::GlyphTable::kCellSize] = 16;
    table.header[Engine::GlyphTable::kLineHeight] = 18;
    for (auto& glyph : table.glyphs)
    {
        glyph.advance = 9;
        glyph.spacing = 1;
        glyph.xOffset = 0.5f;
    }
    return new (__FILE__, __LINE__) Engine::BitmapFont("bench", table, 256);
}

void DrawText200(benchmark::State& state)
{
    Core::Pointer<::Test::RecordingRenderer> renderer =
        new (__FILE__, __LINE__)::Test::RecordingRenderer(1024, 768);
    GUI::Graphics graphics;
    Core::Pointer<Engine::BitmapFont> font = MakeFont();
    Core::Pointer<Engine::StringRenderContext> item = new (__FILE__, __LINE__) Engine::StringRenderContext();
    std::string text;
    while (text.size() < 200)
        text += "Doors close behind you as the lights fail. ";
    text.resize(200);
    const Core::String caption(text.c_str());
    // Narrower than the text: the later glyphs are cut away.
    graphics.SetClipRectangle(GUI::NRectangle(0, 0, 1200, 768));
    for (auto _ : state)
    {
        graphics.DrawText(item, 10, 700, caption, font);
        benchmark::DoNotOptimize(item->vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(DrawText200);

void HUDWithControls(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Core::Pointer<::Test::RecordingRenderer> renderer =
        new (__FILE__, __LINE__)::Test::RecordingRenderer(1024, 768);
    renderer->recordCalls = false;
    renderer->recordDraws = false;
    Engine::RenderQueue queue;
    queue.SetRenderer(renderer.Get());
    GUI::HUD hud;
    Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
    form->SetControlSize(1000, 740);
    hud.AddForm(form);
    for (int i = 0; i < count; ++i)
    {
        Core::Pointer<GUI::Control> control = new (__FILE__, __LINE__) GUI::Control(
            Math::Point2D(static_cast<float>(i % 10) * 90, static_cast<float>(i / 10) * 60), 80, 50);
        form->AddControl(control);
    }
    for (auto _ : state)
    {
        hud.Update(1.0f / 60);
        hud.Render();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(HUDWithControls)->Arg(100);
} // namespace
