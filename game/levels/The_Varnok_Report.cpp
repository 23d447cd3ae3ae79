/*
 * Plays one of two closing files through StoryText after a timed wait, then asks for the menu.
 * OnStart and Load both stamp startTime; once the wait is over, Update opens the file that fits
 * the act reached and from then on calls Tell at each update.
 */
#include "game/levels/The_Varnok_Report.h"

#include "framework/saves/Zemira_GameClock.h"
#include "game/levels/The_Varnok_MyGame.h"

namespace
{
constexpr float kShortRunScale = 2.0f;
} // namespace

Report::Report(const Core::String& text, const Core::String& fontPath) : StoryText(text, fontPath) {}

Report::Report(const Report& source) : StoryText(source) {}

Report::~Report() = default;

Core::Object* Report::Clone() const
{
    return new (__FILE__, __LINE__) Report(*this);
}

void Report::OnStart()
{
    StartTelling();
    startTime = Zemira::GameClock::GetMilliseconds();
}

void Report::Load(Core::File& file)
{
    StoryText::Load(file);
    startTime = Zemira::GameClock::GetMilliseconds();
}

void Report::Update(float)
{
    if (Zemira::GameClock::GetMilliseconds() - startTime < kWaitMilliseconds)
        return;
    if (!scriptOpen)
    {
        MyGame* game = GetGame();
        if (game && game->actIndex == kLastAct)
        {
            OpenScript("report2.varnok");
        }
        else
        {
            SetScale(kShortRunScale, kShortRunScale);
            OpenScript("report.varnok");
        }
    }
    Tell();
}

void Report::OnScriptEnded()
{
    // scriptOpen is left set, so updates that still run before the level changes do not open the
    // file again.
    if (MyGame* game = GetGame())
        game->GoToLevel("menu");
}
