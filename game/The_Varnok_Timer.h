#pragma once

#include "framework/Zemira_Text.h"

// The time trial's clock on the play level's HUD.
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
    void Update(float dt) override;
};
