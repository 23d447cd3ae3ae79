#pragma once

#include "game/levels/The_Varnok_StoryText.h"

// The play level's story text ("ConversationObject" on its HUD): tells the
// conversation of the act the story has reached, as the game state asks.
//
// Conversation k is told while the act is k and the conversation index is
// k: the intro for 1 (also in the time trial), the act files for 2 to 5
// (story mode only). The end of a file moves the conversation index on.
// While the game is paused the text is hidden and nothing moves, its clocks
// included. The act triggers show lines of their own through Restart.
class ConversationEngine : public StoryText
{
public:
    // The class registry's object: no text, no font.
    ConversationEngine() = default;
    // The level builders' object.
    ConversationEngine(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part only, with no file open.
    ConversationEngine(const ConversationEngine& source);
    ~ConversationEngine() override;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "ConversationEngine"; }
    uint32_t GetSize() const override { return sizeof(ConversationEngine); }
    // The first line is read at the first update.
    void OnStart() override;
    void Update(float dt) override;

protected:
    // The next conversation may begin.
    void OnScriptEnded() override;
};
