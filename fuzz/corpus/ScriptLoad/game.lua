-- The game's words: levels, engines, listings, sessions.
if Game then
  local level = Game:GetCurrentLevel()
  Game:GoToLevel(1.5)
  Game:GoToLevel("samples")
  Game:GetOnlineSession(0)
  Game:GetCollisionAssets()
  Game:SetMasterVolume(0 / 0)
  Game:HostNetworkGame("a", "b", "c")
  local engine = Game:GetPhysicsEngine()
  Game:AddManagedObject(Text:Clone(), "kept")
  Game:ObjectFunction("Missing", 2, level)
  Game:GetSavedGames()
  Game:RestartLevel()
end
