/*
 * Stands in for the real display in tests: mode queries answer from fields the test fills in, and
 * each trial, switch or restore leaves a trace to check afterwards.
 */
#pragma once

#include <vector>

#include "render/renderer/Renderer_DisplayBackend.h"

// A display with a mode list of the test's choosing that records switches.
// Installed for its lifetime.
class FakeDisplay : public Renderer::DisplayBackend
{
public:
    explicit FakeDisplay(std::vector<Renderer::DisplayMode> listed,
                         Renderer::DisplayMode desktop = {1024, 768, 32, 60})
        : modes(std::move(listed)), desktop(desktop)
    {
        Renderer::SetDisplayBackend(this);
    }
    // Clears the backend instead of putting an earlier one back, so keep only one of these alive
    // at a time.
    ~FakeDisplay() override { Renderer::SetDisplayBackend(nullptr); }

    std::vector<Renderer::DisplayMode> ListModes() override { return modes; }
    bool GetDesktopMode(Renderer::DisplayMode& mode) override
    {
        mode = desktop;
        return true;
    }
    bool TestMode(const Renderer::DisplayMode&) override
    {
        ++tests;
        return acceptModes;
    }
    bool SetMode(const Renderer::DisplayMode& mode) override
    {
        // Recorded whatever the answer, so refused modes are in the list too.
        setModes.push_back(mode);
        return acceptModes;
    }
    bool RestoreMode() override
    {
        ++restores;
        return true;
    }
    void SetTargetWindow(SDL_Window* window) override { target = window; }

    std::vector<Renderer::DisplayMode> modes;
    Renderer::DisplayMode desktop;
    // Governs TestMode and SetMode alike; RestoreMode succeeds regardless.
    bool acceptModes = true;
    int tests = 0;
    int restores = 0;
    std::vector<Renderer::DisplayMode> setModes;
    SDL_Window* target = nullptr;
};
