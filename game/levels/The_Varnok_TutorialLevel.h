#pragma once

#include <cstdint>

#include "framework/loop/Zemira_Level.h"

// The tutorial between the menu and the play level: an introduction page
// and five tutorial pages, each turned with the Space bar to the sound of a
// turning page. The press after the last page starts the play level;
// Escape goes back to the menu at any time. The old page fades out while
// the new one fades in (the pages are IntroFade sprites).
class TutorialLevel : public Zemira::Level
{
public:
    // The value of `page` that starts the play level.
    static constexpr int32_t kEndPage = 6;

    TutorialLevel();
    ~TutorialLevel() override;

    const char* GetClassName() const override { return "TutorialLevel"; }
    uint32_t GetSize() const override { return sizeof(TutorialLevel); }
    // Starts on the introduction page.
    void OnStart() override;
    void Update(float dt) override;

    // The page shown: 0 the introduction, 1-5 the tutorial pages, 6 the end.
    // Presses between the request and the switch raise it further, which
    // shows nothing more.
    int32_t page = 0;
};
