#pragma once

#include "foundation/core/Core_Object.h"

namespace Engine
{
// The frame interface the run loop drives. Making one makes it the
// process-wide application.
class Application : public Core::Object
{
public:
    Application();
    ~Application() override;

    virtual void BeginFrame() {}
    virtual void Step() {}
    virtual void EndFrame() {}
    virtual void Shutdown() {}

    // Posts the quit message: the run loop ends at its next message pump.
    static void Exit();
    // The process-wide application; no reference added.
    static Application* GetInstance();
};
} // namespace Engine
