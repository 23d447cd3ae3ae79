#include "game/levels/The_Varnok_MenuLevel.h"

#include <algorithm>

#include "foundation/app/Engine_Application.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PointerPlace.h"

namespace
{
struct Button
{
    const char* name;
    // The button's place below (or above) the background's position.
    float offset;
};

// In the order they are tested: a later button wins the pointer.
constexpr Button kButtons[] = {
    {"start", 150.0f},    {"timetrial", 50.0f}, {"controls", -50.0f},
    {"credits", -150.0f}, {"exit", -250.0f},    {"fullscreen", -700.0f},
    {"mute", -800.0f},    {"back1", -1000.0f},  {"back2", -1800.0f},
};
constexpr int32_t kButtonCount = static_cast<int32_t>(std::size(kButtons));

// The keyboard's range of buttons per page.
constexpr int32_t kFirstMain = 1;
constexpr int32_t kLastMain = 5;
constexpr int32_t kFirstControls = 6;
constexpr int32_t kLastControls = 8;
constexpr int32_t kCreditsButton = 9;
constexpr int32_t kControlsButton = 3;
constexpr int32_t kCreditsEntryButton = 4;

// The background's height per page, and how fast it scrolls there.
constexpr float kControlsHeight = 768.0f;
constexpr float kCreditsHeight = 1536.0f;
constexpr float kControlsSpeed = 20.0f;
constexpr float kPageSpeed = 40.0f;

// The menu's overlay lifts by this much per update.
constexpr float kFadeStep = 0.01f;

bool Triggered(int32_t key)
{
    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard && keyboard->IsTriggered(key);
}

bool Clicked()
{
    Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse && mouse->IsTriggered(Input::Mouse::kLeft);
}

// The number of the button the pointer lies over where the mouse is now (the
// later one in the table where it lies over several), 0 for none.
int32_t ButtonAtPointer(const Zemira::Sprite& cursor, Zemira::Sprite* const (&buttons)[kButtonCount])
{
    int32_t found = 0;
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        if (buttons[i] && IsUnderPointer(cursor, *buttons[i]))
            found = i + 1;
    }
    return found;
}

void PlayFromStart(const char* soundName)
{
    if (Zemira::Sound* sound = FindObject<Zemira::Sound>(soundName))
        sound->Play(true);
}
} // namespace

MenuLevel::MenuLevel() = default;

MenuLevel::~MenuLevel() = default;

void MenuLevel::OnStart()
{
    controlsPage = 0;
    creditsPage = 0;
    selection = 1;
}

void MenuLevel::Update(float)
{
    Zemira::Sprite* cursor = FindObject<Zemira::Sprite>("cursor");
    Zemira::Sprite* background = FindObject<Zemira::Sprite>("menuBackground");

    if (Zemira::Sprite* overlay = FindObject<Zemira::Sprite>("fadeOverlay"))
    {
        if (overlay->GetOpacity() >= 0.0f)
            overlay->SetOpacity(overlay->GetOpacity() - kFadeStep);
        if (overlay->GetOpacity() <= 0.0f)
            overlay->SetOpacity(0.0f);
    }

    Navigate();
    if (!cursor)
        return;

    // The buttons take the background's position of the previous update:
    // they are pinned before it scrolls.
    Zemira::Sprite* buttons[kButtonCount];
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        buttons[i] = FindObject<Zemira::Sprite>(kButtons[i].name);
        if (buttons[i] && background)
            buttons[i]->SetPositionY(background->GetPositionY() + kButtons[i].offset);
    }

    const Zemira::CollisionData touching = cursor->GetCollisionData();
    const bool clicked = Clicked();
    const bool activate = clicked || Triggered(Input::kKeyEnter);
    // A click on a button is that button's, and selects it: it is judged
    // where the pointer is now, whereas the collision results that move the
    // highlight are an update or two old. A click off every button starts
    // the highlighted one.
    const int32_t clickedButton = clicked ? ButtonAtPointer(*cursor, buttons) : 0;
    if (clickedButton)
        selection = clickedButton;
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        Zemira::Sprite* button = buttons[i];
        if (!button)
            continue;
        const int32_t number = i + 1;
        if (!clickedButton && touching.IsCollidedWithSprite(kButtons[i].name, false))
            selection = number;
        if (selection == number)
        {
            button->SetCurrentFrameIndex(1, false);
            if (activate)
                Activate(number);
        }
        else
        {
            button->SetCurrentFrameIndex(0, false);
        }
    }

    if (background)
        Scroll(*background);
}

void MenuLevel::Navigate()
{
    if (Triggered(Input::kKeyUp))
    {
        --selection;
        if (creditsPage)
            selection = kCreditsButton;
        else if (controlsPage)
            selection = std::max(selection, kFirstControls);
        else
            selection = std::max(selection, kFirstMain);
    }
    if (Triggered(Input::kKeyDown))
    {
        ++selection;
        if (creditsPage)
            selection = kCreditsButton;
        else if (controlsPage)
            selection = std::min(selection, kLastControls);
        else
            selection = std::min(selection, kLastMain);
    }
}

void MenuLevel::Activate(int32_t button)
{
    MyGame* game = GetGame();
    switch (button)
    {
    case 1:
        // A story run: a time trial chosen earlier and left from the
        // tutorial must not carry over.
        if (game)
        {
            game->timeAttack = 0;
            game->GoToLevel("Tutorial");
        }
        break;
    case 2:
        if (game)
        {
            game->timeAttack = 1;
            game->GoToLevel("Tutorial");
        }
        break;
    case 3:
        controlsPage = 1;
        PlayFromStart("pageTurn");
        break;
    case 4:
        creditsPage = 1;
        PlayFromStart("pageBack");
        break;
    case 5:
        Engine::Application::Exit();
        break;
    case 6:
        if (game)
            game->AutoToggleFullScreen();
        break;
    case 7:
        if (game)
            game->SetMasterVolume(game->GetMasterVolume() == 0.0f ? 1.0f : 0.0f);
        break;
    case 8:
        controlsPage = 0;
        selection = kControlsButton;
        PlayFromStart("pageTurn");
        break;
    case 9:
        creditsPage = 0;
        selection = kCreditsEntryButton;
        PlayFromStart("pageBack");
        break;
    default:
        break;
    }
}

void MenuLevel::Scroll(Zemira::Sprite& background)
{
    // With both flags set the controls branch runs last and holds the page at 768.
    if (creditsPage)
        background.SetPositionY(std::min(background.GetPositionY() + kPageSpeed, kCreditsHeight));
    if (controlsPage)
        background.SetPositionY(std::min(background.GetPositionY() + kControlsSpeed, kControlsHeight));
    if (!creditsPage && !controlsPage)
        background.SetPositionY(std::max(background.GetPositionY() - kPageSpeed, 0.0f));
}
