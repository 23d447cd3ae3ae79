#pragma once

#include "framework/Zemira_Text.h"

// The play level's story text: types conversation lines out one character at a time, holds and
// fades them.
class ConversationEngine : public Zemira::Text
{
public:
    // The class registry's object: no text, no font.
    ConversationEngine() = default;
    // The level builders' object.
    ConversationEngine(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part only.
    ConversationEngine(const ConversationEngine& source);
    ~ConversationEngine() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "ConversationEngine"; }
    uint32_t GetSize() const override { return sizeof(ConversationEngine); }
    void Update(float dt) override;
};
