/*
 * Passes the conversation's text and font path on to Zemira::Text.
 */
#include "game/The_Varnok_ConversationEngine.h"

ConversationEngine::ConversationEngine(const Core::String& text, const Core::String& fontPath)
    : Zemira::Text(text, fontPath)
{
}

ConversationEngine::ConversationEngine(const ConversationEngine& source) : Zemira::Text(source) {}

ConversationEngine::~ConversationEngine() = default;

Core::Object* ConversationEngine::Clone() const
{
    // The bracketed arguments give the framework's operator new the file and line of this
    // allocation.
    return new (__FILE__, __LINE__) ConversationEngine(*this);
}

void ConversationEngine::Update(float) {}
