/*
 * Builds the GUI's test resources on disk, records the events controls raise, and runs a HUD on a
 * fake platform backend. Skin and image bytes are assembled in memory or through a temporary PNG,
 * then moved into the resource tree in one step. Start writes that tree, then creates the backend,
 * window, input devices, renderer, queue, font cache and HUD, which later steps share. Frame feeds
 * scripted input through the backend into the devices, then updates and renders the HUD, so Start
 * has to come first and Stop last.
 */
#include "tests/gui/GuiTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/input/Internal_Keyboard.h"
#include "foundation/input/Internal_Mouse.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "gui/Gui_Form.h"
#include "tests/render/renderer/ImageFixtures.h"

namespace GuiTest
{
namespace fs = std::filesystem;

std::string ExecutableDirectory()
{
    return PAL::GetExecutableDirectory();
}

// The temporary file lies in the target's own folder, so the rename stays on one file system and
// replaces an older copy in one step. The process id in its name keeps parallel test processes
// from writing to the same temporary file.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        // The inner scope closes and flushes the stream before the rename; otherwise the file
        // could appear under its final name with bytes still buffered.
        std::ofstream out(temporary, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::rename(temporary, path);
}

namespace
{
// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The image writer works on paths, so the PNG goes through a file in a temporary folder, which
// must live until the bytes are read back. A failed write fails the running test but does not stop
// it.
std::vector<uint8_t> PngBytes(int width, int height, const std::vector<TestImages::Pixel>& topRowFirst)
{
    TestImages::TempFolder folder;
    const std::string path = folder.Path("image.png");
    EXPECT_TRUE(TestImages::WritePng(path, width, height, topRowFirst));
    return ReadFile(path);
}
} // namespace

void WriteFramedSkin(const std::string& path, const std::vector<SkinLook>& looks, int side, int cut)
{
    const int count = static_cast<int>(looks.size());
    std::vector<GUI::SkinState> states;
    std::vector<TestImages::Pixel> pixels(static_cast<size_t>(count * side * side));
    for (int k = 0; k < count; ++k)
    {
        const SkinLook& look = looks[static_cast<size_t>(k)];
        // Left edge, top, size, then two pairs of cuts. With side 16 and cut 4, the state for k =
        // 2 starts at x = 32 and has cuts at 4 and 12, measured from the state's own edge, not the
        // texture's.
        states.push_back({float(k * side), 0, float(side), float(side), float(cut), float(side - cut),
                          float(cut), float(side - cut)});
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const bool frame = x < cut || x >= side - cut || y < cut || y >= side - cut;
                // The dot stays one pixel inside the fill. With side 13 and cut 4 the fill covers
                // 4 to 8 and the dot 5 to 7; it is tested before the frame and fill colours.
                const bool dot = look.dot && x > cut && x < side - cut - 1 && y > cut && y < side - cut - 1;
                // A texture row spans all states, count * side pixels, so k * side moves to this
                // state's square within row y.
                pixels[static_cast<size_t>(y * count * side + k * side + x)] = dot     ? kDotColor
                                                                               : frame ? look.frame
                                                                                       : look.fill;
            }
    }
    WriteFileAtomically(path + ".gui", SkinFileBytes(states));
    WriteFileAtomically(path + ".png", PngBytes(count * side, side, pixels));
}

std::vector<uint8_t> ArrowBytes(TestImages::Pixel color)
{
    std::vector<TestImages::Pixel> pixels(256, TestImages::Pixel{0, 0, 0, 0});
    // Rows run from the top, so the shrinking spans point down: row 4 fills x = 1 to 14, row 10
    // just 7 and 8, and in row 11 the span is empty.
    for (int y = 4; y < 12; ++y)
        for (int x = y - 3; x < 19 - y; ++x)
            pixels[static_cast<size_t>(y * 16 + x)] = color;
    return PngBytes(16, 16, pixels);
}

// The layout is the state count, then eight floats per state, with the bottom cut ahead of the top
// cut. An empty list still yields the count.
std::vector<uint8_t> SkinFileBytes(const std::vector<GUI::SkinState>& states)
{
    Core::MemoryFile file;
    file.WriteUInt32(static_cast<uint32_t>(states.size()));
    for (const GUI::SkinState& s : states)
        for (float v : {s.x, s.y, s.width, s.height, s.leftCut, s.rightCut, s.bottomCut, s.topCut})
            file.WriteFloat(v);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

void WriteSkin(const std::string& path, const std::vector<GUI::SkinState>& states, int textureWidth,
               int textureHeight)
{
    WriteFileAtomically(path + ".gui", SkinFileBytes(states));
    std::vector<TestImages::Pixel> pixels(static_cast<size_t>(textureWidth * textureHeight),
                                          TestImages::Pixel{255, 255, 255, 255});
    WriteFileAtomically(path + ".png", PngBytes(textureWidth, textureHeight, pixels));
}

void WriteResourceTree()
{
    // Start calls this for each test, so the flag spares later tests in the process the rewriting.
    static bool written = false;
    if (written)
        return;
    written = true;
    const std::string resources = ExecutableDirectory() + "/Resources";
    // Caption, left, right and bottom border, three close-button looks.
    WriteFramedSkin(resources + "/Skins/DefaultFormSkin/DefaultFormSkin",
                    std::vector<SkinLook>(7, SkinLook{{200, 200, 200, 255}, {255, 255, 255, 255}, false}), 16,
                    4);
    WriteFramedSkin(resources + "/Skins/DefaultButtonSkin/DefaultButtonSkin",
                    {kButtonLooks, kButtonLooks + 5}, 16, 4);
    std::vector<SkinLook> radioLooks(kRadioLooks, kRadioLooks + 5);
    // Appending the dotted looks in the same order puts the checked form of look k at index k + 5.
    for (int k = 0; k < 5; ++k)
        radioLooks.push_back({kRadioLooks[k].frame, kRadioLooks[k].fill, true});
    WriteFramedSkin(resources + "/Skins/DefaultRadioButtonSkin/DefaultRadioButtonSkin", radioLooks, 13, 4);
    WriteFileAtomically(resources + "/Skins/Overlays/ComboDown.png", ArrowBytes({20, 20, 20, 255}));
    WriteFileAtomically(resources + "/Skins/Overlays/ComboDownDisabled.png",
                        ArrowBytes({150, 150, 150, 255}));
    WriteFileAtomically(
        resources + "/Skins/Overlays/Gray.png",
        PngBytes(8, 8, std::vector<TestImages::Pixel>(64, TestImages::Pixel{128, 128, 128, 255})));
    const std::string content = CONTENT_TREE_DIR "/Resources";
    for (const char* file :
         {"/Cursors/Arrow.png", "/Fonts/DefaultFont/DefaultFont.png", "/Fonts/DefaultFont/DefaultFont.fbf"})
        WriteFileAtomically(resources + file, ReadFile(content + file));
}

// --- Event log ------------------------------------------------------------

void EventLog::Attach(GUI::Control& control)
{
    using GUI::ControlEvent;
    using Plain = GUI::MemberFunction1Param<EventLog>;
    using Mouse = GUI::MemberFunction2Param<EventLog>;
    // The listeners keep a pointer to this log, so it has to outlive the events of the controls it
    // is attached to.
    const std::pair<ControlEvent, void (EventLog::*)(GUI::Control*)> plain[] = {
        {ControlEvent::Click, &EventLog::Click},
        {ControlEvent::DoubleClick, &EventLog::DoubleClick},
        {ControlEvent::SpareEvent, &EventLog::SpareEvent},
        {ControlEvent::MouseClick, &EventLog::MouseClick},
        {ControlEvent::MouseDoubleClick, &EventLog::MouseDoubleClick},
        {ControlEvent::MouseEnter, &EventLog::MouseEnter},
        {ControlEvent::MouseHover, &EventLog::MouseHover},
        {ControlEvent::MouseLeave, &EventLog::MouseLeave},
        {ControlEvent::SizeChanged, &EventLog::SizeChanged},
    };
    for (const auto& [event, function] : plain)
        control.AddListener(event, std::make_unique<Plain>(this, function));
    // These handlers also receive the mouse arguments, hence a second table; both kinds append to
    // the same list, which preserves their relative order.
    const std::pair<ControlEvent, void (EventLog::*)(GUI::Control*, GUI::MouseEventArgs&)> mouse[] = {
        {ControlEvent::MouseMove, &EventLog::MouseMove},
        {ControlEvent::MouseUp, &EventLog::MouseUp},
        {ControlEvent::MouseDown, &EventLog::MouseDown},
        {ControlEvent::SpareMouseEvent, &EventLog::SpareMouseEvent},
    };
    for (const auto& [event, function] : mouse)
        control.AddMouseListener(event, std::make_unique<Mouse>(this, function));
}

// The sender must not be null. Its name is copied, so entries stay readable after the control is
// gone.
void EventLog::Log(GUI::Control* sender, const char* event)
{
    entries.push_back(std::string(sender->GetName().c_str()) + "." + event);
}

// Swapping empties the log, so the next call reports just what was raised in between.
std::vector<std::string> EventLog::Take()
{
    std::vector<std::string> taken;
    taken.swap(entries);
    return taken;
}

// Empties the whole log, so entries of other controls are dropped too. The dot belongs to the
// compared prefix, so "a" does not match "ab.Click".
std::vector<std::string> EventLog::TakeOf(const std::string& name)
{
    std::vector<std::string> taken;
    for (const std::string& entry : Take())
        if (entry.compare(0, name.size() + 1, name + ".") == 0)
            taken.push_back(entry.substr(name.size() + 1));
    return taken;
}

// --- Fixture --------------------------------------------------------------

void GuiEnvironment::Start()
{
    WriteResourceTree();
    // The fake backend comes before the window and devices, which are set up against it.
    fake = std::make_unique<PAL::FakeBackendScope>();
    window = std::make_unique<PAL::Window>(kWidth, kHeight);
    (*fake)->GetWindowClientPosition(window->GetHandle(), originX, originY);
    (*fake)->cursorX = originX + kWidth - 1;
    (*fake)->cursorY = originY;
    Input::MouseImp::ResetWaitPosition();
    mouse = Input::MouseImp::CreateLocalMouse();
    mouse->SetWindow(window->GetHandle());
    keyboard = Input::KeyboardImp::CreateLocalKeyboard();
    renderer = new (__FILE__, __LINE__)::Test::RecordingRenderer(kWidth, kHeight);
    queue = std::make_unique<Engine::RenderQueue>();
    queue->SetRenderer(renderer.Get());
    fonts = std::make_unique<Engine::FontCache>();
    Engine::FontCache::SetInstance(fonts.get());
    hud = std::make_unique<GUI::HUD>();
    // Input devices start once the mouse rests and nothing is held.
    mouse->Update();
    keyboard->Update();
}

void GuiEnvironment::Stop()
{
    // Takes things down in roughly the reverse order of Start, the HUD ahead of the services it
    // runs on. Resetting is harmless if a test has already destroyed the HUD itself.
    hud.reset();
    // The global pointer is cleared before the cache dies, so it never points to a destroyed
    // object.
    Engine::FontCache::SetInstance(nullptr);
    fonts.reset();
    queue.reset();
    renderer = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    window.reset();
    fake.reset();
}

size_t GuiEnvironment::FrameQueuing(float x, float y, uint32_t buttons)
{
    // Without this, items left from earlier frames would be counted as well.
    queue->ClearScreenObjects();
    Frame(x, y, buttons);
    return lastQueued;
}

void GuiEnvironment::Frame(float x, float y, uint32_t buttons, std::vector<uint8_t> keys, float dt)
{
    PAL::FakeBackend& backend = **fake;
    backend.cursorX = originX + static_cast<int32_t>(x);
    // Screen rows grow downwards while y grows upwards: in the 480-pixel window y = 0 becomes row
    // 479 and y = 200 row 279. Fractions are cut off.
    backend.cursorY = originY + (kHeight - 1 - static_cast<int32_t>(y));
    backend.mouseButtons = buttons;
    // Releasing all keys first means a key stays held just as long as successive calls list it.
    for (int vk = 0; vk < 256; ++vk)
        backend.PressKey(static_cast<uint8_t>(vk), false);
    for (uint8_t vk : keys)
        backend.PressKey(vk, true);
    // The devices must sample the backend before the HUD updates, or it would act on the previous
    // frame's input.
    mouse->Update();
    keyboard->Update();
    hud->Update(dt);
    // Taken between update and render, so it counts what is queued when rendering starts.
    lastQueued = queue->GetScreenObjectCount();
    hud->Render();
}

// No keys are held during these frames. Tests often pass two, as the hover found at the end of one
// update normally reaches the controls in the next.
void GuiEnvironment::Frames(int n, float x, float y, uint32_t buttons, float dt)
{
    for (int i = 0; i < n; ++i)
        Frame(x, y, buttons, {}, dt);
}

// The returned pointer shares ownership with the HUD, so the form outlives HUD::Clear while the
// caller holds it.
Core::Pointer<GUI::Form> GuiEnvironment::AddForm(const char* name, float x, float y, float w, float h)
{
    Core::Pointer<GUI::Form> form = new (__FILE__, __LINE__) GUI::Form();
    form->SetName(name);
    form->SetControlSize(w, h);
    form->SetPosition(Math::Point2D(x, y));
    hud->AddForm(form);
    return form;
}

// The position is relative to the parent's client area: in a form at (100, 100) whose client
// origin is (108, 108), a child at (10, 10) starts at (118, 118).
Core::Pointer<GUI::Control> GuiEnvironment::AddChild(GUI::Control& parent, const char* name, float x, float y,
                                                     float w, float h)
{
    Core::Pointer<GUI::Control> child = new (__FILE__, __LINE__) GUI::Control(Math::Point2D(x, y), w, h);
    child->SetName(name);
    parent.AddControl(child);
    return child;
}
} // namespace GuiTest
