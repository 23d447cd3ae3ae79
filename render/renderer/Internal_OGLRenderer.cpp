// Device side of the OpenGL renderer: context, extension lists, fixed
// settings, presentation, full-screen switching, vertical sync, tear-down.
#include "render/renderer/Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <algorithm>

#include "foundation/pal/PAL_Window.h"
#include "render/renderer/Internal_TextureOGL.h"
#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/renderer/Renderer_Diagnostics.h"
#include "render/renderer/Renderer_DisplayBackend.h"

namespace Renderer
{
namespace
{
// Linear search that compares whole strings, so "GL_ARB_multitexture" does not match a longer name
// that merely begins with it. The name must not be null, because it is compared with std::string.
bool Contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// glGetString and gluGetString return null on failure, for example without a current context.
// Building a std::string from null is undefined, so the information file gets an empty entry
// instead.
const char* Text(const GLubyte* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}
} // namespace

// The steps depend on each other: display mode, pixel format, context, then extension lists, the
// capabilities read from them, and last the GL state. GL calls have nothing to act on until the
// context has been made current.
OGLRenderer::OGLRenderer(const DisplaySettings& displaySettings) : settings(displaySettings)
{
    SetInstance(this);
    // Only stored here, since no context exists yet to receive it. SetViewport at the end of the
    // constructor sends the same rectangle to GL.
    viewport = {0, 0, settings.width, settings.height, 0.0f, 1.0f};
    PAL::Window* window = settings.window;
    Core::Pointer<Adapter> adapter = Adapter::GetInstance();
    if (window)
        GetDisplayBackend().SetTargetWindow(window->GetSDLWindow());

    if (settings.fullScreen)
    {
        if (adapter)
            adapter->SetRequestedDisplayMode(
                {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        // The availability check refers to the mode requested just above. Without an adapter or a
        // matching mode the renderer starts windowed, and clearing the flag keeps the destructor
        // and ToggleFullscreen from undoing a switch that never happened.
        if (adapter && adapter->IsDisplayModeAvailable())
            adapter->SetFullscreen(true);
        else
            settings.fullScreen = false;
    }

    // Must come before the context is created, because a context is made for the pixel format its
    // window already has.
    ChoosePixelFormat();
    context = new (__FILE__, __LINE__) RenderingContext(window);
    context->MakeCurrent(nullptr);
    TextureRegistry::CreateInstance();

    // The lists have to be filled before both the information file and DetectCapabilities read
    // them.
    FillExtensionLists();
    WriteInformationFile();
    if (IsDiagnosticsEnabled())
        errorLog = std::fopen(GetDiagnosticsPath("OpenGLErrors.txt").c_str(), "w");

    // While a constructor runs, virtual calls resolve to this class, so this first detection uses
    // OGLRenderer's own HasExtension even when a derived renderer is being built.
    DetectCapabilities();
    ApplyVSync();
    ApplyFixedSettings();

    world = Math::Matrix4();
    LoadModelView();
    view = Math::Matrix4();
    LoadModelView();
    projection = Math::Matrix4();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
    textureMatrices[0] = Math::Matrix4();
    activeTextureUnit = 0;
    // Without multitexture there is no entry point to call and GL works on its single unit, so the
    // selection is skipped and the texture matrix goes there.
    const bool selectUnit =
        multitextureAvailable && textureUnitCount >= 1 && GetExtensionProcs().activeTexture;
    if (selectUnit)
        GetExtensionProcs().activeTexture(GL_TEXTURE0_ARB);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(textureMatrices[0].m);
    if (selectUnit)
        GetExtensionProcs().activeTexture(GL_TEXTURE0_ARB);

    SetViewport({0, 0, settings.width, settings.height, 0.0f, 1.0f});
}

// Order matters here: slots and queue are emptied first, then the texture registry, the display
// mode, the log, and last the context and the backend's window.
OGLRenderer::~OGLRenderer()
{
    // Everything that may own an OpenGL name goes while the context is still
    // current; the context goes last, and with it the entry points loaded for it.
    for (auto& texture : textures)
        texture = nullptr;
    for (auto& light : lights)
        light = nullptr;
    rasterCommands.clear();
    // Going through the setters rather than clearing the fields makes each bound buffer receive
    // its Unbind call while GL can still be reached.
    SetIndexBuffer(nullptr);
    for (int32_t stream = 0; stream < kStreamCount; ++stream)
        SetVertexBuffer(stream, nullptr);
    TextureRegistry::DestroyInstance();

    if (settings.fullScreen)
    {
        // Gives the display back only if this renderer still holds it in full-screen mode. The
        // adapter may already be gone, hence the test.
        if (Core::Pointer<Adapter> adapter = Adapter::GetInstance())
            adapter->SetFullscreen(false);
    }
    if (errorLog)
    {
        std::fclose(errorLog);
        errorLog = nullptr;
    }
    context = nullptr;
    GetDisplayBackend().SetTargetWindow(nullptr);
    ClearInstance(this);
}

bool OGLRenderer::HasExtension(const char* name) const
{
    return Contains(openGLExtensions, name);
}

bool OGLRenderer::GlobalHasExtension(const char* name)
{
    // The local pointer holds the renderer for the length of the query. The process's renderer may
    // be of another class, in which case the cast gives null and the answer is false.
    Core::Pointer<IRenderer> renderer = GetInstance();
    const OGLRenderer* openGL = dynamic_cast<const OGLRenderer*>(renderer.Get());
    return openGL && openGL->HasExtension(name);
}

// Turns the display settings into a request and hands the adapter's answer to the window. Without
// an adapter the format number is 0.
void OGLRenderer::ChoosePixelFormat()
{
    PixelFormatDescription request;
    request.colorBits = settings.colorBits;
    request.depthBits = settings.depthBits;
    request.stencilBits = settings.stencilBits;
    request.samples = settings.multisampleCount;
    // Multisampling is asked for by count: 0 requests no sample buffer, while 4 requests a sample
    // buffer with 4 samples per pixel.
    request.sampleBuffers = settings.multisampleCount != 0;
    request.swapMethod = 1;
    Core::Pointer<Adapter> adapter = Adapter::GetInstance();
    const int32_t format = adapter ? adapter->ChoosePixelFormat(request) : 0;
    if (settings.window)
        settings.window->SetPixelFormat(format);
}

void OGLRenderer::FillExtensionLists()
{
    // Cleared before the context test, so a failed context leaves empty lists and HasExtension
    // answers false for any name.
    openGLExtensions.clear();
    gluExtensions.clear();
    wglExtensions.clear();
    if (!HasContext())
        return;
    openGLExtensions = SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    gluExtensions = SplitExtensionString(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)));
    wglExtensions = SplitExtensionString(GetBindingExtensionString());
}

// Collects the whole report in one string and writes it once at the end. It prints the stored
// extension lists, so it has to run after FillExtensionLists.
void OGLRenderer::WriteInformationFile() const
{
    if (!IsDiagnosticsEnabled())
        return;
    std::string text;
    auto section = [&text](const char* title, const char* rule)
    {
        text += title;
        text += "\n";
        text += rule;
        text += "\n";
    };
    auto list = [&text](const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            text += name + "\n";
        text += "\n";
    };
    section("Vendor", "------");
    text += std::string(Text(glGetString(GL_VENDOR))) + "\n\n";
    section("Renderer", "--------");
    text += std::string(Text(glGetString(GL_RENDERER))) + "\n\n";
    section("OpenGL Version", "--------------");
    text += std::string(Text(glGetString(GL_VERSION))) + "\n\n";
    section("GL Extensions", "-------------");
    list(openGLExtensions);
    section("GLU Version", "-----------");
    text += std::string(Text(gluGetString(GLU_VERSION))) + "\n\n";
    section("GLU Extensions", "--------------");
    list(gluExtensions);
    section("WGL Extensions", "--------------");
    list(wglExtensions);
    WriteDiagnosticsFile("OpenGL Information.txt", text);
}

void OGLRenderer::DetectCapabilities()
{
    // The name in the list is not enough; both entry points must have loaded as well.
    // SelectTextureUnit and SetTextureCoordinateArray call them on the strength of this flag
    // alone.
    multitextureAvailable = HasExtension("GL_ARB_multitexture") && GetExtensionProcs().activeTexture &&
                            GetExtensionProcs().clientActiveTexture;
    textureUnitCount = 1;
    if (multitextureAvailable)
    {
        // Preset to 1 because a failing query leaves the variable untouched, and max keeps the
        // count at 1 or more. A reported 4 makes units 0 to 3 selectable.
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnitCount = std::max<GLint>(units, 1);
    }
    // Swap control is there when the driver takes a swap interval at all;
    // some displays (a virtual X server) refuse it, which is no error.
    swapControlAvailable = HasContext() && SDL_GL_SetSwapInterval(settings.verticalSync ? 1 : 0) == 0;
}

void OGLRenderer::ApplyVSync()
{
    // An interval of 1 makes a swap wait for the vertical retrace, and 0 swaps at once. Nothing is
    // sent when the driver refused an interval during detection.
    if (swapControlAvailable)
        SDL_GL_SetSwapInterval(settings.verticalSync ? 1 : 0);
}

void OGLRenderer::SetVSync(bool on)
{
    // Stored even without swap control, so GetVSync reports what was asked for and not what the
    // driver does.
    settings.verticalSync = on;
    ApplyVSync();
}

// Settings made once at construction. Separate specular colour adds highlights after texturing, so
// a dark texture does not swallow them, and two-sided lighting also lights back faces.
void OGLRenderer::ApplyFixedSettings()
{
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
}

void OGLRenderer::Present()
{
    // Queued 2D images are drawn over the finished scene, so this must come before the swap. The
    // matrix and depth work is skipped when nothing is queued.
    if (!rasterCommands.empty())
        ExecuteRasterCommands();
    if (settings.window && HasContext())
        SDL_GL_SwapWindow(settings.window->GetSDLWindow());
}

// Each stack is pushed once and popped once under its own matrix mode, so a command may change the
// mode. GL guarantees only two projection levels, so commands should not count on pushing another.
void OGLRenderer::ExecuteRasterCommands()
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit equals one pixel with the origin at the lower left: for an 800 by 600 viewport, x
    // runs from 0 to 800 and y from 0 to 600 upwards.
    gluOrtho2D(0.0, viewport.width, 0.0, viewport.height);

    // A copy by value, taken before the next line overwrites the stored settings. It is what gets
    // restored after the commands have run.
    const DepthBufferValues captured = GetDepthBufferValues();
    SetDepthBufferValues({1, false, false});
    // Commands may queue more while running; take the queue first.
    std::vector<Core::Pointer<RasterCommand>> queue;
    // The swap leaves the member empty, so a command that queues another cannot invalidate this
    // loop. The new one waits for the next pass.
    queue.swap(rasterCommands);
    for (const Core::Pointer<RasterCommand>& command : queue)
        command->Execute(*this);
    SetDepthBufferValues(captured);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The two branches mirror each other. The size stays that of the settings in both modes; what
// changes is the display mode, the window's frame, position and stacking, and the flag.
void OGLRenderer::ToggleFullscreen()
{
    PAL::Window* window = settings.window;
    Core::Pointer<Adapter> adapter = Adapter::GetInstance();
    if (settings.fullScreen)
    {
        // Waits until GL has completed all earlier drawing before the display mode and the window
        // change under it.
        glFinish();
        if (adapter)
            adapter->SetFullscreen(false);
        if (window)
        {
            window->SetDecorated(true);
            window->SetClientSize(settings.width, settings.height);
            window->SetPosition(savedWindowX, savedWindowY);
            window->SetVisible(true);
            window->SetTopMost(false);
        }
        settings.fullScreen = false;
    }
    else
    {
        if (adapter)
            adapter->SetRequestedDisplayMode(
                {settings.width, settings.height, settings.colorBits, settings.refreshRate});
        if (!adapter || !adapter->IsDisplayModeAvailable())
        {
            // The mode was refused, so window and flag stay as they were and the renderer remains
            // windowed.
            ApplyVSync();
            return;
        }
        glFinish();
        if (window)
        {
            // Remembered before the window is hidden and moved to 0, 0; the way back to windowed
            // mode restores this position.
            window->GetPosition(savedWindowX, savedWindowY);
            window->SetVisible(false);
        }
        adapter->SetFullscreen(true);
        if (window)
        {
            // Frame, position and size change while the window is hidden, and it is shown once
            // they are in place.
            window->SetDecorated(false);
            window->SetPosition(0, 0);
            window->SetClientSize(settings.width, settings.height);
            window->SetVisible(true);
            window->SetTopMost(true);
        }
        settings.fullScreen = true;
    }
    ApplyVSync();
}
} // namespace Renderer
