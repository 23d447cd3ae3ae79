#pragma once

#include "framework/Zemira_Level.h"

// The tutorial: pages turned with the space bar, then the play level.
class TutorialLevel : public Zemira::Level
{
public:
    TutorialLevel();
    ~TutorialLevel() override;

    const char* GetClassName() const override { return "TutorialLevel"; }
    uint32_t GetSize() const override { return sizeof(TutorialLevel); }
    void Update(float dt) override;
};
