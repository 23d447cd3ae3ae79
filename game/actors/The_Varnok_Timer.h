#pragma once

#include "framework/drawn/Zemira_Text.h"

// The time trial's clock on the play level's HUD ("text1"): shows the whole
// seconds since the run began, leaving out the time spent paused. Hidden in
// story mode.
class Timer : public Zemira::Text
{
public:
    // The class registry's object: no text, no font.
    Timer() = default;
    // The level builders' object.
    Timer(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part only.
    Timer(const Timer& source);
    ~Timer() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Timer"; }
    uint32_t GetSize() const override { return sizeof(Timer); }
    // The run starts now.
    void OnStart() override;
    // A loaded timer does not start: its run starts at the load.
    void Load(Core::File& file) override;
    void Update(float dt) override;

    // The millisecond clock at the start of the run, moved later by the time
    // spent paused.
    float startTime = 0.0f;
};
