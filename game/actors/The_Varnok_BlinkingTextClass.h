#pragma once

#include <cstdint>

#include "framework/drawn/Zemira_Text.h"

// A text that switches between shown and hidden every ten updates (the
// tutorial's hint). It counts down from 100; when the count runs out it
// starts again from 1000, and the update that resets the count switches
// nothing, so that one interval is eleven updates.
class BlinkingTextClass : public Zemira::Text
{
public:
    // The class registry's object: no text, no font.
    BlinkingTextClass() = default;
    // The level builders' object.
    BlinkingTextClass(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part only.
    BlinkingTextClass(const BlinkingTextClass& source);
    ~BlinkingTextClass() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "BlinkingTextClass"; }
    uint32_t GetSize() const override { return sizeof(BlinkingTextClass); }
    // The count starts at 100.
    void OnStart() override;
    // A loaded text does not start: it counts as a started one does.
    void Load(Core::File& file) override;
    void Update(float dt) override;

    // Counts updates down; the visibility switches at every multiple of 10.
    int32_t blinkCounter = 0;
};
