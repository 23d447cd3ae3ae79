#pragma once

#include "framework/Zemira_Text.h"

// A text that blinks (the tutorial's hint).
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
    void Update(float dt) override;
};
