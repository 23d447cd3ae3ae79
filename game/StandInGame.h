#pragma once

#include "render/scene/Engine_RenderingApplication.h"

// The smallest game the run loop can turn until the framework's game takes
// its place: a rendering application that samples the mouse and keyboard
// each frame, clears the window to one colour and holds 60 frames per second.
class StandInGame : public Engine::RenderingApplication
{
public:
    explicit StandInGame(const Engine::ApplicationSettings& settings);
    ~StandInGame() override;

    void Step() override;
    void Shutdown() override;

    int32_t GetFrameCount() const { return frames; }

private:
    int32_t frames = 0;
};
