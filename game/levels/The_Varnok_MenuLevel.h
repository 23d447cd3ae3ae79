#pragma once

#include <cstdint>
#include <limits>

#include "framework/loop/Zemira_Level.h"

namespace Zemira
{
class Sprite;
}

// The main menu: a tall background with three pages (main, controls,
// credits) stacked downwards and nine buttons pinned to it. Changing page
// scrolls the background, and the buttons follow one update later. The
// highlighted button is chosen with Up and Down, which move among the
// buttons of the page shown (a highlight left on another page comes to the
// page's first or last button), or by the pointer resting on a button of the
// page; Enter activates it when it is a button of the page. A left click on a
// button of the page selects and activates that button, a click off every
// button the highlighted one when it is a button of the page.
// While the page scrolls, neither a click nor Enter starts anything and the
// pointer moves no highlight: what slides under a still pointer is not the
// player's choice. Nor is a burst of presses more than one choice: a click
// within the GUI's double-click time of the click before it, acted on or
// not, or of the menu's start (the click that left the intro or the game may
// have been the first) starts nothing and selects nothing. Enter starts
// nothing within that time of the menu's start or of an Enter that turned
// the page, and every Enter or Space pressed in that time begins it again
// (a player who mashes the keys to skip the intro, or through a page turn).
//
// Buttons, by number: main page 1 start, 2 time trial, 3 controls,
// 4 credits, 5 exit; controls page 6 full screen, 7 mute, 8 back; credits
// page 9 back.
class MenuLevel : public Zemira::Level
{
public:
    MenuLevel();
    ~MenuLevel() override;

    const char* GetClassName() const override { return "MenuLevel"; }
    uint32_t GetSize() const override { return sizeof(MenuLevel); }
    // The main page with "start" highlighted.
    void OnStart() override;
    void Update(float dt) override;

    uint8_t controlsPage = 0;
    uint8_t creditsPage = 0;
    // The number of the highlighted button.
    int32_t selection = 1;

private:
    void Navigate();
    void Activate(int32_t button);
    void Scroll(Zemira::Sprite& background);

    // Seconds on the game's clock since the menu started or the last click.
    float sinceClick = std::numeric_limits<float>::infinity();
    // Seconds on the game's clock since the menu started, an Enter turned
    // its page, or an Enter or Space came before that time was over.
    float sinceKeys = std::numeric_limits<float>::infinity();
};
