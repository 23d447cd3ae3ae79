#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_SkinFile.h"
#include "render/scene/Engine_FontCache.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/support/RecordingRenderer.h"

namespace GuiTest
{
// One state of the test skins: a frame around a fill, with a dark dot in the
// centre for a checked look.
struct SkinLook
{
    TestImages::Pixel frame;
    TestImages::Pixel fill;
    bool dot;
};
constexpr TestImages::Pixel kDotColor{20, 20, 20, 255};
// The button skin's records: normal, pressed, hover, focused, disabled.
constexpr SkinLook kButtonLooks[5] = {
    {{90, 90, 90, 255}, {200, 200, 200, 255}, false},    {{40, 40, 40, 255}, {110, 110, 110, 255}, false},
    {{40, 90, 160, 255}, {170, 210, 255, 255}, false},   {{200, 140, 0, 255}, {255, 230, 150, 255}, false},
    {{150, 150, 150, 255}, {225, 225, 225, 255}, false},
};
// The radio button skin's unchecked looks: focused, normal, disabled, hover,
// pressed; the checked ones repeat them with the dot.
constexpr SkinLook kRadioLooks[5] = {
    {{200, 140, 0, 255}, {255, 230, 150, 255}, false},   {{90, 90, 90, 255}, {240, 240, 240, 255}, false},
    {{150, 150, 150, 255}, {200, 200, 200, 255}, false}, {{40, 90, 160, 255}, {170, 210, 255, 255}, false},
    {{40, 40, 40, 255}, {110, 110, 110, 255}, false},
};

// The resource tree the GUI reads lies beside the test program, as beside
// the game: the default form skin (seven states), button skin (five) and
// radio button skin (ten), the overlays "Gray.png", "ComboDown.png" and
// "ComboDownDisabled.png", and the game's cursor and default font. Written once per process; each
// file is renamed into place, so parallel test processes never read half a file.
void WriteResourceTree();

// The bytes of a ".gui" file holding these states.
std::vector<uint8_t> SkinFileBytes(const std::vector<GUI::SkinState>& states);
// Writes "<path>.gui" and a solid "<path>.png" of the given size.
void WriteSkin(const std::string& path, const std::vector<GUI::SkinState>& states, int textureWidth,
               int textureHeight);
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes "<path>.gui" and "<path>.png" of square states side by side, one per
// look, cut at cut pixels from each edge.
void WriteFramedSkin(const std::string& path, const std::vector<SkinLook>& looks, int side, int cut);
// The bytes of a PNG of a 16 x 16 arrow pointing down, on a clear ground.
std::vector<uint8_t> ArrowBytes(TestImages::Pixel color);
std::string ExecutableDirectory();

// Every event a control raises, as "<control name>.<event>", in order.
class EventLog
{
public:
    void Attach(GUI::Control& control);
    std::vector<std::string> Take();
    // Entries of one control only, without its name.
    std::vector<std::string> TakeOf(const std::string& name);

    std::vector<std::string> entries;
    GUI::MouseEventArgs lastArgs;

private:
    void Log(GUI::Control* sender, const char* event);
    void Click(GUI::Control* c) { Log(c, "Click"); }
    void DoubleClick(GUI::Control* c) { Log(c, "DoubleClick"); }
    void SpareEvent(GUI::Control* c) { Log(c, "SpareEvent"); }
    void MouseClick(GUI::Control* c) { Log(c, "MouseClick"); }
    void MouseDoubleClick(GUI::Control* c) { Log(c, "MouseDoubleClick"); }
    void MouseEnter(GUI::Control* c) { Log(c, "MouseEnter"); }
    void MouseHover(GUI::Control* c) { Log(c, "MouseHover"); }
    void MouseLeave(GUI::Control* c) { Log(c, "MouseLeave"); }
    void MouseMove(GUI::Control* c, GUI::MouseEventArgs& a) { LogMouse(c, "MouseMove", a); }
    void MouseUp(GUI::Control* c, GUI::MouseEventArgs& a) { LogMouse(c, "MouseUp", a); }
    void MouseDown(GUI::Control* c, GUI::MouseEventArgs& a) { LogMouse(c, "MouseDown", a); }
    void SpareMouseEvent(GUI::Control* c, GUI::MouseEventArgs& a) { LogMouse(c, "SpareMouseEvent", a); }
    void SizeChanged(GUI::Control* c) { Log(c, "SizeChanged"); }
    void LogMouse(GUI::Control* sender, const char* event, GUI::MouseEventArgs& args)
    {
        lastArgs = args;
        Log(sender, event);
    }
};

// A GUI driven by scripted input through the fake platform backend: a
// 640 x 480 window, the local mouse and keyboard, a recording renderer (the
// display size), the render queue, a font cache and the HUD. Each Frame sets
// the cursor (window pixels, y up), the held buttons and keys, samples the
// input and runs one HUD update and render. Start makes it all (and writes
// the resource tree), Stop takes it down again.
class GuiEnvironment
{
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr uint32_t kLeft = 1, kMiddle = 2, kRight = 4; // fake backend button bits
    static constexpr uint8_t kTabKey = 0x09, kEnterKey = 0x0D;    // virtual keys

    void Start();
    void Stop();

    // One frame: cursor at (x, y), the buttons held, the keys held.
    void Frame(float x, float y, uint32_t buttons = 0, std::vector<uint8_t> keys = {}, float dt = kFrameTime);
    // One frame, and the number of screen items it queued for the render.
    size_t FrameQueuing(float x, float y, uint32_t buttons = 0);
    // The same cursor and buttons for n frames.
    void Frames(int n, float x, float y, uint32_t buttons = 0, float dt = kFrameTime);
    // A form added to the HUD at (x, y) of the given size.
    Core::Pointer<GUI::Form> AddForm(const char* name, float x, float y, float w = 200, float h = 150);
    // A plain control added to the parent.
    Core::Pointer<GUI::Control> AddChild(GUI::Control& parent, const char* name, float x, float y,
                                         float w = 40, float h = 20);

    static constexpr float kFrameTime = 1.0f / 60.0f;

    std::unique_ptr<PAL::FakeBackendScope> fake;
    std::unique_ptr<PAL::Window> window;
    Core::Pointer<Input::Mouse> mouse;
    Core::Pointer<Input::Keyboard> keyboard;
    Core::Pointer<::Test::RecordingRenderer> renderer;
    std::unique_ptr<Engine::RenderQueue> queue;
    std::unique_ptr<Engine::FontCache> fonts;
    std::unique_ptr<GUI::HUD> hud;
    EventLog log;
    int32_t originX = 0, originY = 0;
    size_t lastQueued = 0;
};

class GuiFixture : public ::testing::Test, public GuiEnvironment
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
};
} // namespace GuiTest
