/*
 * Carries one application from start-up to shut-down around a frame loop driven by the message
 * pump.
 */
#include "foundation/app/Engine_RunApplication.h"

#include "foundation/app/Engine_ClassRegistration.h"
#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_Window.h"

namespace Engine
{
int RunApplication(const char* commandLine, GameFactory factory)
{
    Core::StartupRecord startup;
    Core::Startup(startup);
    Core::Pointer<Application> application;
    try
    {
        RegisterAllClasses();
        application = factory(commandLine);
        // A factory that returns null skips the loop, and the foundation is still stopped
        // normally.
        if (application)
        {
            while (PAL::PumpMessages())
            {
                application->BeginFrame();
                application->Step();
                application->EndFrame();
            }
            application->Shutdown();
        }
        application = nullptr;
    }
    catch (...)
    {
        // Released before Core::Shutdown, because the pointer itself lives until the function is
        // left and would otherwise destroy the application too late.
        application = nullptr;
        Core::Shutdown(startup);
        throw;
    }
    Core::Shutdown(startup);
    PAL::ShutdownBackend();
    return 0;
}
} // namespace Engine
