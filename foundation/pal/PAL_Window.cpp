/*
 * Wraps one platform window: the constructor creates it through the backend and files it in a
 * handle-to-object map, and FromHandle uses that map to find the object an event belongs to.
 * HandleEvent then turns the event into a callback. Setters record their flag or text first and
 * touch the backend only while a handle exists, so they also work on an empty shell after Destroy
 * or a failed creation. Size and position are not recorded here; they are read from the backend on
 * demand.
 */
#include "foundation/pal/PAL_Window.h"

#include <unordered_map>
#include <vector>

#include "foundation/pal/PAL_CallCheck.h"
#include "foundation/pal/PAL_Icon.h"

namespace PAL
{
const char* const Window::kClassName = "ZEM3DRenderingWindow";

namespace
{
// Live windows by platform handle, so events find their window object.
std::unordered_map<WindowHandle, Window*>& Registry()
{
    // Built on first use, inside the first successful Window constructor or an earlier lookup, so
    // it also outlives a Window that is itself a static object. Access takes no lock.
    static std::unordered_map<WindowHandle, Window*> windows;
    return windows;
}
} // namespace

Window::Window(int32_t clientWidth, int32_t clientHeight, const WindowOptions& windowOptions)
    : options(windowOptions)
{
    Backend& backend = GetBackend();

    // Centre the client area in the usable screen area when it fits with room
    // to spare; otherwise put it at the top-left corner.
    int32_t areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    backend.GetUsableScreenArea(areaX, areaY, areaWidth, areaHeight);
    WindowCreateInfo info;
    info.x = areaX;
    info.y = areaY;
    // Both sides must be strictly smaller, or neither axis is centred. A 1024 x 768 client in a
    // 1920 x 1040 area at 0,0 lands at 448,136; a 1920 x 768 client stays at 0,0.
    if (areaWidth > clientWidth && areaHeight > clientHeight)
    {
        info.x += (areaWidth - clientWidth) / 2;
        info.y += (areaHeight - clientHeight) / 2;
    }
    info.width = clientWidth;
    info.height = clientHeight;
    info.openGL = options.openGL;
    info.colorBits = options.colorBits;
    info.depthBits = options.depthBits;
    info.stencilBits = options.stencilBits;
    info.multisampleCount = options.multisampleCount;

    handle = backend.CreateWindow(info);
    // When creation fails the handle stays null and the object is never registered, so callers
    // must check GetHandle().
    if (handle)
    {
        Registry()[handle] = this;
        if (callbacks.create)
            callbacks.create(this);
    }
}

Window::~Window()
{
    Destroy();
}

// Repeated calls are harmless, since a null handle ends the work early. The destroy callback runs
// while the handle is still valid and registered; when it is reached through ~Window, the derived
// part of the object is already gone.
void Window::Destroy()
{
    pixelFormat = 0;
    if (!handle)
        return;
    Backend& backend = GetBackend();
    if (callbacks.destroy)
        callbacks.destroy(this);

    // The report names the original enclosing function and lines.
    BeginWin32Call("wglMakeCurrent", "PAL::Window::Destory", 669, "PAL_Window");
    CheckWin32Call(!backend.ReleaseGLContextOf(handle));

    // Unregister and clear the handle before the platform window goes, so an event arriving during
    // destruction no longer finds this object.
    Registry().erase(handle);
    WindowHandle old = handle;
    handle = nullptr;
    BeginWin32Call("DestroyWindow", "PAL::Window::Destory", 676, "PAL_Window");
    CheckWin32Call(!backend.DestroyWindow(old));
}

void Window::SetTitle(const char* text)
{
    title = text ? text : "";
    if (handle)
        GetBackend().SetWindowTitle(handle, title.c_str());
}

void Window::SetIcon(const char* path)
{
    // The path is kept even when loading fails, so GetIconFile() gives the last path asked for,
    // not proof of an icon.
    iconFile = path ? path : "";
    if (!handle)
        return;
    IconImage image;
    if (LoadIconImage(iconFile.c_str(), image))
        GetBackend().SetWindowIcon(handle, image.rgba.data(), image.width, image.height);
}

bool Window::SetPixelFormat(int32_t index)
{
    pixelFormat = index;
    return true;
}

void Window::SetDecorated(bool on)
{
    decorated = on;
    ApplyStyle();
}

void Window::SetMaximizeBox(bool on)
{
    maximizeBox = on;
    ApplyStyle();
}

void Window::SetResizable(bool on)
{
    resizable = on;
    ApplyStyle();
}

// Pushes the stored flags to the platform window and keeps the client size steady: it is measured
// before and after the style change and put back if the change altered it.
void Window::ApplyStyle()
{
    if (!handle)
        return;
    Backend& backend = GetBackend();
    int32_t width = 0, height = 0;
    backend.GetWindowClientSize(handle, width, height);
    // Caption and sizing border only on a decorated window; the minimize and
    // maximize boxes have no counterpart here and are only kept as flags.
    backend.SetWindowBordered(handle, decorated && caption);
    // Without decoration the window is never resizable, but the flag itself is untouched, so
    // SetDecorated(true) brings the earlier choice back.
    backend.SetWindowResizable(handle, decorated && resizable);
    int32_t newWidth = 0, newHeight = 0;
    backend.GetWindowClientSize(handle, newWidth, newHeight);
    if (newWidth != width || newHeight != height)
        backend.SetWindowClientSize(handle, width, height);
}

void Window::SetVisible(bool on)
{
    // Holds the last requested state; Shown and Hidden events do not update it.
    visible = on;
    if (handle)
        GetBackend().SetWindowVisible(handle, on);
}

void Window::SetTopMost(bool on)
{
    topMost = on;
    if (handle)
        GetBackend().SetWindowTopMost(handle, on);
}

void Window::SetClientSize(int32_t width, int32_t height)
{
    if (!handle)
        return;
    // The client area's corner does not move, so neither does the outer one.
    GetBackend().SetWindowClientSize(handle, width, height);
}

void Window::GetClientSize(int32_t& width, int32_t& height) const
{
    width = height = 0;
    if (handle)
        GetBackend().GetWindowClientSize(handle, width, height);
}

// The backend places the client area, so the border sizes convert from the outer corner. With a
// left border of 8 and a top border of 31, SetPosition(100, 50) puts the client at 108,81, and
// GetPosition subtracts the same borders to return 100,50.
void Window::SetPosition(int32_t x, int32_t y)
{
    if (!handle)
        return;
    Backend& backend = GetBackend();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    backend.GetWindowBorders(handle, top, left, bottom, right);
    backend.SetWindowClientPosition(handle, x + left, y + top);
}

void Window::GetPosition(int32_t& x, int32_t& y) const
{
    x = y = 0;
    if (!handle)
        return;
    Backend& backend = GetBackend();
    int32_t top = 0, left = 0, bottom = 0, right = 0;
    backend.GetWindowBorders(handle, top, left, bottom, right);
    backend.GetWindowClientPosition(handle, x, y);
    x -= left;
    y -= top;
}

void Window::HandleEvent(const Event& event)
{
    switch (event.type)
    {
    case EventType::Close:
    {
        // Starts as false, so closing without a callback quits. Nothing is destroyed here; only
        // the quit message is posted.
        bool cancel = false;
        if (callbacks.close)
            callbacks.close(this, cancel);
        if (!cancel)
            RequestQuit();
        break;
    }
    case EventType::Shown:
    case EventType::Hidden:
        if (callbacks.show)
            callbacks.show(this, event.type == EventType::Shown);
        break;
    case EventType::Exposed:
        if (callbacks.paint)
            callbacks.paint(this);
        break;
    case EventType::FocusGained:
    case EventType::FocusLost:
        if (callbacks.activate)
            callbacks.activate(this, event.type == EventType::FocusGained);
        break;
    case EventType::Maximized:
        if (callbacks.maximized)
            callbacks.maximized(this);
        break;
    case EventType::Minimized:
        if (callbacks.minimized)
            callbacks.minimized(this);
        break;
    case EventType::Restored:
        if (callbacks.restored)
            callbacks.restored(this);
        break;
    case EventType::SizeChanged:
        if (callbacks.sizing)
            callbacks.sizing(this, event.data1, event.data2);
        break;
    default:
        break;
    }
}

Window* Window::FromHandle(WindowHandle windowHandle)
{
    // Uses find rather than operator[], which would insert a null entry for each unknown handle.
    auto found = Registry().find(windowHandle);
    return found == Registry().end() ? nullptr : found->second;
}
} // namespace PAL
