#include "game/levels/The_Varnok_MenuLevel.h"

#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "foundation/app/Engine_Application.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_PointerPlace.h"
#include "gui/Gui_Control.h"

namespace
{
enum class Page
{
    kMain,
    kControls,
    kCredits,
};

struct Button
{
    const char* name;
    // The button's place below (or above) the background's position.
    float offset;
    Page page;
};

// In the order they are tested: a later button wins the pointer.
constexpr Button kButtons[] = {
    {"start", 150.0f, Page::kMain},      {"timetrial", 50.0f, Page::kMain},
    {"controls", -50.0f, Page::kMain},   {"credits", -150.0f, Page::kMain},
    {"exit", -250.0f, Page::kMain},      {"fullscreen", -700.0f, Page::kControls},
    {"mute", -800.0f, Page::kControls},  {"back1", -1000.0f, Page::kControls},
    {"back2", -1800.0f, Page::kCredits},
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
constexpr float kMainHeight = 0.0f;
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

// The page the flags show, or scroll to: the controls flag holds the
// background at the controls page even with the credits flag set (see
// MenuLevel::Scroll).
Page ShownPage(uint8_t controlsPage, uint8_t creditsPage)
{
    if (controlsPage)
        return Page::kControls;
    return creditsPage ? Page::kCredits : Page::kMain;
}

float PageHeight(Page page)
{
    switch (page)
    {
    case Page::kControls:
        return kControlsHeight;
    case Page::kCredits:
        return kCreditsHeight;
    default:
        return kMainHeight;
    }
}

bool IsOnPage(int32_t number, Page page)
{
    return number >= 1 && number <= kButtonCount && kButtons[number - 1].page == page;
}

// The number of the page's button the pointer lies over where the mouse is
// now (the later one in the table where it lies over several), 0 for none.
int32_t ButtonAtPointer(const Zemira::Sprite& cursor, Zemira::Sprite* const (&buttons)[kButtonCount],
                        Page page)
{
    int32_t found = 0;
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        if (buttons[i] && kButtons[i].page == page && IsUnderPointer(cursor, *buttons[i]))
            found = i + 1;
    }
    return found;
}

// Whether the page stands still: the background is at the page's height, and
// no button moved in the last collision step, whose results light the
// buttons in this update (the buttons follow the background an update late,
// so they still move for an update after it has stopped). Without a
// background nothing moves the buttons.
bool StandsStill(const Zemira::Sprite* background, Zemira::Sprite* const (&buttons)[kButtonCount], Page page)
{
    if (!background)
        return true;
    if (background->GetPositionY() != PageHeight(page))
        return false;
    for (const Zemira::Sprite* button : buttons)
    {
        const Collision2D::DynamicObject* shape = button ? button->GetCollisionObject() : nullptr;
        if (shape && shape->HasMoved())
            return false;
    }
    return true;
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
    sinceClick = 0.0f;
    sinceKeys = 0.0f;
}

void MenuLevel::Update(float dt)
{
    sinceClick += dt;
    sinceKeys += dt;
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

    // While the page scrolls, the buttons slide under a pointer that stays
    // put: what comes under it is not the player's choice. Until the page
    // stands still, neither a click nor Enter starts anything and the
    // highlight stays where it was.
    const Page page = ShownPage(controlsPage, creditsPage);
    const bool still = StandsStill(background, buttons, page);
    const Zemira::CollisionData touching = cursor->GetCollisionData();
    // Nor is a click that follows another within the double-click time,
    // whether that one acted or not, or follows the click that opened the
    // menu (in the intro, or on the pause menu's "yes"): it would land on
    // what the first brought under the pointer. Every click begins that
    // time again, so three or four clicks are one choice.
    const bool pressed = Clicked();
    const bool clicked = pressed && still && sinceClick > GUI::Control::kDoubleClickMaximum;
    if (pressed)
        sinceClick = 0.0f;
    // Keys act on the highlight, which moves only where the player moves it,
    // save when the menu opens or its page turns: Enter or Space pressed in
    // a rush from the intro, the pause menu or through a page turn starts
    // nothing until the keys have rested for the double-click time.
    const bool enter = Triggered(Input::kKeyEnter);
    const bool rushed = sinceKeys <= GUI::Control::kDoubleClickMaximum;
    if (rushed && (enter || Triggered(Input::kKeySpace)))
        sinceKeys = 0.0f;
    const bool entered = enter && still && !rushed;
    // A click on a button of the page is that button's, and selects it: it is
    // judged where the pointer is now, whereas the collision results that
    // move the highlight are an update or two old. A click off every button
    // starts the highlighted one only when it is a button of the page, lit
    // where the player sees it; Enter, too, starts the highlighted one only
    // when it is a button of the page.
    const int32_t clickedButton = clicked ? ButtonAtPointer(*cursor, buttons, page) : 0;
    if (clickedButton)
        selection = clickedButton;
    const bool activate = (entered || clicked) && IsOnPage(selection, page);
    for (int32_t i = 0; i < kButtonCount; ++i)
    {
        Zemira::Sprite* button = buttons[i];
        if (!button)
            continue;
        const int32_t number = i + 1;
        if (still && !clickedButton && kButtons[i].page == page &&
            touching.IsCollidedWithSprite(kButtons[i].name, false))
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
    if (entered && ShownPage(controlsPage, creditsPage) != page)
        sinceKeys = 0.0f;

    if (background)
        Scroll(*background);
}

void MenuLevel::Navigate()
{
    // The keys move the highlight among the buttons of the page; one left on
    // another page (the page turned under it) comes to the page's nearer end.
    if (Triggered(Input::kKeyUp))
    {
        --selection;
        if (creditsPage)
            selection = kCreditsButton;
        else if (controlsPage)
            selection = std::clamp(selection, kFirstControls, kLastControls);
        else
            selection = std::clamp(selection, kFirstMain, kLastMain);
    }
    if (Triggered(Input::kKeyDown))
    {
        ++selection;
        if (creditsPage)
            selection = kCreditsButton;
        else if (controlsPage)
            selection = std::clamp(selection, kFirstControls, kLastControls);
        else
            selection = std::clamp(selection, kFirstMain, kLastMain);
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
