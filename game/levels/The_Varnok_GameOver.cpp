/*
 * Restarts the report as the level starts; a level without one is left alone.
 */
#include "game/levels/The_Varnok_GameOver.h"

#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_Report.h"

GameOver::GameOver() = default;

GameOver::~GameOver() = default;

void GameOver::OnStart()
{
    if (Report* report = FindObject<Report>("report"))
        report->Restart();
}
