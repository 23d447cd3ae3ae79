/*
 * Keeps a process-wide pointer to the latest application made, without owning it.
 */
#include "foundation/app/Engine_Application.h"

#include "foundation/pal/PAL_Window.h"

namespace Engine
{
namespace
{
Application* instance = nullptr;
} // namespace

Application::Application()
{
    instance = this;
}

Application::~Application()
{
    // Destroying an older application must not clear the pointer to a newer one.
    if (instance == this)
        instance = nullptr;
}

void Application::Exit()
{
    PAL::RequestQuit();
}

Application* Application::GetInstance()
{
    return instance;
}
} // namespace Engine
