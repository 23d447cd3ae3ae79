/*
 * Steps through named page objects by a counter. Each update shows the page the counter points at,
 * hides the one before it and only then reads the keys, so Space changes the page at the next
 * update. Pages and sound are looked up by name every time, and a missing one is skipped.
 */
#include "game/levels/The_Varnok_TutorialLevel.h"

#include "foundation/input/Input_KeyTable.h"
#include "foundation/input/Input_Keyboard.h"
#include "framework/sound/Zemira_Sound.h"
#include "game/levels/The_Varnok_IntroFade.h"
#include "game/levels/The_Varnok_MyGame.h"

namespace
{
// The pages in the order they are shown.
constexpr const char* kPages[TutorialLevel::kEndPage] = {"intro",     "tutorial1", "tutorial2",
                                                         "tutorial3", "tutorial4", "tutorial5"};
} // namespace

TutorialLevel::TutorialLevel() = default;

TutorialLevel::~TutorialLevel() = default;

void TutorialLevel::OnStart()
{
    page = 0;
}

void TutorialLevel::Update(float)
{
    MyGame* game = GetGame();
    IntroFade* pages[kEndPage];
    for (int32_t i = 0; i < kEndPage; ++i)
        pages[i] = FindObject<IntroFade>(kPages[i]);
    Zemira::Sound* pageTurn = FindObject<Zemira::Sound>("pageTurn");

    if (page >= 0 && page < kEndPage)
    {
        // Hiding one page is enough because page rises by one per update at most: at page 3 this
        // hides page 2, and page 1 went when page 2 came.
        if (page > 0 && pages[page - 1])
            pages[page - 1]->shown = 0;
        if (IntroFade* current = pages[page])
        {
            current->shown = 1;
            current->SetPosition(0.0f, 0.0f);
        }
    }
    else if (page == kEndPage && game)
    {
        // The request is repeated at each update while page stays 6.
        game->GoToLevel("level1");
    }

    Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (!keyboard)
        return;
    if (keyboard->IsTriggered(Input::kKeySpace))
    {
        ++page;
        if (pageTurn)
            pageTurn->Play(true);
    }
    if (keyboard->IsTriggered(Input::kKeyEscape) && game)
        game->GoToLevel("menu");
}
