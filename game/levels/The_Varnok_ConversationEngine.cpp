/*
 * Chooses the story file from the state in MyGame and leaves reading and showing it to StoryText.
 * A file is opened only while none is open and the act and conversation indices agree. When it
 * ends, OnScriptEnded raises the conversation index, so the same file does not open again and the
 * next one waits for its act.
 */
#include "game/levels/The_Varnok_ConversationEngine.h"

#include "game/levels/The_Varnok_MyGame.h"

namespace
{
// The files of the story acts 2 to 5, by act.
constexpr const char* kActFiles[] = {"act2.varnok", "act3.varnok", "act4.varnok", "act5.varnok"};
constexpr int32_t kFirstActWithFile = 2;
} // namespace

ConversationEngine::ConversationEngine(const Core::String& text, const Core::String& fontPath)
    : StoryText(text, fontPath)
{
}

ConversationEngine::ConversationEngine(const ConversationEngine& source) : StoryText(source) {}

ConversationEngine::~ConversationEngine() = default;

Core::Object* ConversationEngine::Clone() const
{
    return new (__FILE__, __LINE__) ConversationEngine(*this);
}

void ConversationEngine::OnStart()
{
    StartTelling();
}

void ConversationEngine::Update(float)
{
    MyGame* game = GetGame();
    if (!game)
        return;
    if (game->actIndex == 1 && !scriptOpen && game->conversationIndex == 1)
        OpenScript("intro.varnok");
    if (game->paused)
    {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    if (!game->timeAttack)
    {
        for (int32_t act = kFirstActWithFile; act < kFirstActWithFile + 4; ++act)
        {
            // At act 3 with conversation index 3, entry 3 - 2 = 1 is opened, "act3.varnok".
            if (game->actIndex == act && !scriptOpen && game->conversationIndex == act)
                OpenScript(kActFiles[act - kFirstActWithFile]);
        }
    }
    Tell();
}

void ConversationEngine::OnScriptEnded()
{
    if (MyGame* game = GetGame())
        ++game->conversationIndex;
    scriptOpen = 0;
}
