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
// highlighted button is chosen with Up and Down (kept to the page shown) or
// by the pointer resting on a button of the page; Enter activates it. A left
// click on a button of the page selects and activates that button, a click
// off every button the highlighted one when it is a button of the page.
// While the page scrolls, neither a click nor Enter starts anything and the
// pointer moves no highlight: what slides under a still pointer is not the
// player's choice. Nor is the second click of a double click: a click within
// the GUI's double-click time of the menu's start (the click that left the
// intro or the game may have been the first) or of a click that turned the
// page starts nothing and selects nothing.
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

    // Seconds on the game's clock since the menu started or a click turned
    // its page.
    float sinceChoice = std::numeric_limits<float>::infinity();
};
