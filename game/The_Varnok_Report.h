#pragma once

#include "framework/Zemira_Text.h"

// The game-over level's closing text, which then returns to the menu.
class Report : public Zemira::Text
{
public:
    // The class registry's object: no text, no font.
    Report() = default;
    // The level builders' object.
    Report(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part only.
    Report(const Report& source);
    ~Report() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Report"; }
    uint32_t GetSize() const override { return sizeof(Report); }
    void Update(float dt) override;
};
