/*
 * Measures a run by keeping the clock value at its start and subtracting it from the current one.
 * OnStart sets that value, also after a load, and Update moves it during a pause.
 */
#include "game/actors/The_Varnok_Timer.h"

#include "framework/saves/Zemira_GameClock.h"
#include "game/levels/The_Varnok_MyGame.h"

Timer::Timer(const Core::String& text, const Core::String& fontPath) : Zemira::Text(text, fontPath) {}

Timer::Timer(const Timer& source) : Zemira::Text(source) {}

Timer::~Timer() = default;

Core::Object* Timer::Clone() const
{
    return new (__FILE__, __LINE__) Timer(*this);
}

void Timer::OnStart()
{
    startTime = static_cast<float>(Zemira::GameClock::GetMilliseconds());
}

void Timer::Load(Core::File& file)
{
    Zemira::Text::Load(file);
    OnStart();
}

void Timer::Update(float dt)
{
    MyGame* game = GetGame();
    if (!game)
        return;
    if (game->paused)
    {
        // A paused frame of 0.016 seconds moves the start 16 milliseconds later, so the elapsed
        // time does not grow.
        startTime += dt * 1000.0f;
        return;
    }
    if (!game->timeAttack)
        return;
    SetVisible(true);
    // A start of 5000 and a clock of 7900 give 2.9, which the cast below shows as 2.
    const float seconds = (static_cast<float>(Zemira::GameClock::GetMilliseconds()) - startTime) / 1000.0f;
    SetText("Timer: " + Core::IntToString(static_cast<int>(seconds)));
}
