#include "framework/Zemira_Game.h"

namespace Zemira
{
// Save games and replays are the save-game issue's: it fills these in. No
// operation here can queue a file request yet, so the update's calls find
// nothing to do.
void Game::Save(Core::File&) {}
void Game::Load(Core::File&) {}
void Game::WriteReplayFile() {}
void Game::OpenReplayFile() {}
void Game::ProcessFileRequests() {}
void Game::PlayBackInput(float&) {}
void Game::RecordInput() {}
} // namespace Zemira
