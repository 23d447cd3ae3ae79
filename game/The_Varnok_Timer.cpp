/*
 * Passes the clock's text and font path to Zemira::Text, the part that a clone takes over.
 */
#include "game/The_Varnok_Timer.h"

Timer::Timer(const Core::String& text, const Core::String& fontPath) : Zemira::Text(text, fontPath) {}

Timer::Timer(const Timer& source) : Zemira::Text(source) {}

Timer::~Timer() = default;

Core::Object* Timer::Clone() const
{
    return new (__FILE__, __LINE__) Timer(*this);
}

void Timer::Update(float) {}
