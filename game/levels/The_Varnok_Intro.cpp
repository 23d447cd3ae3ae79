/*
 * Plays the intro by polling: every update finds the objects by name, compares the time since the
 * start with fixed windows and sets the state that belongs to them. For splashes and overlay it
 * only sets a flag, and IntroFade does the fading in its own updates; the texts are faded here.
 * OnStart or Load must have set startTime first, as all the windows count from it.
 */
#include "game/levels/The_Varnok_Intro.h"

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/saves/Zemira_GameClock.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "game/levels/The_Varnok_MyGame.h"

namespace
{
// A story text fades in and out by this much per update.
constexpr float kTextStep = 0.1f;

// A missing mouse or keyboard counts as not pressed.
bool SkipRequested()
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (mouse && (mouse->IsTriggered(Input::Mouse::kLeft) || mouse->IsTriggered(Input::Mouse::kRight)))
        return true;
    return keyboard && (keyboard->IsTriggered(Input::kKeyEscape) || keyboard->IsTriggered(Input::kKeySpace) ||
                        keyboard->IsTriggered(Input::kKeyEnter));
}

void Show(IntroFade* fade, bool shown)
{
    if (fade)
        fade->shown = shown ? 1 : 0;
}

void FadeTextIn(Zemira::Text* text)
{
    if (!text)
        return;
    // The window of a text is much longer than its fade, so this keeps being called at full
    // opacity and the limit below holds it at 1.
    text->SetOpacity(text->GetOpacity() + kTextStep);
    if (text->GetOpacity() >= 1.0f)
        text->SetOpacity(1.0f);
}

// No lower bound: the texts keep fading until the level ends.
void FadeTextOut(Zemira::Text* text)
{
    if (text)
        text->SetOpacity(text->GetOpacity() - kTextStep);
}
} // namespace

Intro::Intro() = default;

Intro::~Intro() = default;

void Intro::OnStart()
{
    startTime = Zemira::GameClock::GetMilliseconds();
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(false);
}

void Intro::Load(Core::File& file)
{
    Zemira::Level::Load(file);
    startTime = Zemira::GameClock::GetMilliseconds();
}

uint32_t Intro::Elapsed() const
{
    // Unsigned subtraction stays right when the clock wraps round: a start at 4294967290 and a
    // clock at 10 give 16.
    return Zemira::GameClock::GetMilliseconds() - startTime;
}

void Intro::Update(float)
{
    MyGame* game = GetGame();
    // There is no return here, so the timeline still runs for the rest of this update.
    if (game && SkipRequested())
        game->GoToLevel("menu");

    IntroFade* halvard = FindObject<IntroFade>("halvard");
    IntroFade* zemira = FindObject<IntroFade>("zemira");
    IntroFade* brasswick = FindObject<IntroFade>("brasswick");
    IntroFade* overlay = FindObject<IntroFade>("fadeOverlay");
    Zemira::Text* first = FindObject<Zemira::Text>("first");
    Zemira::Text* second = FindObject<Zemira::Text>("second");
    Zemira::Text* third = FindObject<Zemira::Text>("third");

    // A stall can jump over a window: with updates at 900 and 3100 ms this splash is never shown.
    if (Elapsed() > 1000 && Elapsed() < 3000)
        Show(halvard, true);
    if (Elapsed() > 3000)
        Show(halvard, false);
    if (Elapsed() > 3500 && Elapsed() < 5500)
        Show(zemira, true);
    if (Elapsed() > 5500)
        Show(zemira, false);
    if (Elapsed() > 6000 && Elapsed() < 8000)
        Show(brasswick, true);
    // The last splash stays half a second past its window.
    if (Elapsed() > 8500)
        Show(brasswick, false);
    // No later row clears this flag, so the overlay stays behind the texts until the level ends.
    if (Elapsed() > 9000)
        Show(overlay, true);
    if (Elapsed() > 9500 && Elapsed() < 12000)
        FadeTextIn(first);
    if (Elapsed() > 12000 && Elapsed() < 14500)
        FadeTextIn(second);
    if (Elapsed() > 14500 && Elapsed() < 17500)
        FadeTextIn(third);
    if (Elapsed() > 17500)
    {
        FadeTextOut(first);
        FadeTextOut(second);
        FadeTextOut(third);
    }
    if (game && Elapsed() > kEndMilliseconds)
        game->GoToLevel("menu");
}
