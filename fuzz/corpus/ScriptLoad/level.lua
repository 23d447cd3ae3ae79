-- Framework words on the sample level; run again as the sprite's and the
-- level's own script, where the functions below are hooks. The copies and
-- the emitter made here start this same script too: a count in the shared
-- globals stops the words after a hundred runs (deep enough for every path
-- the unbounded runs reached), where copies making copies would go on until
-- the input's budget is spent, ten times the work.
_G.runs = (_G.runs or 0) + 1
if Sprite and _G.runs <= 100 then
  Sprite:SetPosition({ X = 3, Y = 4 })
  Sprite:SetModulationColor({ R = 1, G = 0.5, B = 0, A = 1 })
  local copy = Sprite:Clone()
  Sprite:Mount(copy)
  copy:Mount(Sprite)
  Layer:AddGameObject(copy)
  Sprite:AddManagedObject(Text:Clone(), "caption")
  Sprite:SetVelocity({ X = 1, Y = 0 })
  Sprite:GetCollidedLineSegmentData(0)
  Layer:AddCollisionData({ X = 0, Y = 0 }, 4, 300, 2)
  Layer:SetVisibleLayerPartition(true)
  Level:GetGameObjects("sprite")
  Level:RemoveViewport(Viewport)
  Viewport:SetCamera(Camera:Clone())
  ParticleSystem:SetEmitter(DiskEmitter)
  ParticleSystem:WarmUp(0.1)
  local e = ParticleEmitter:Clone()
  e:SetScript("fuzz.lua")
  e:RunScript()
  Sound:Play(true)
  Level:GetJukeBox():PlayMusic()
  Sprite:SaveNetworkData(1, "a", CreatePoint())
end
function Constructor() built = (built or 0) + 1 end
function OnStart() self:SetName("started") end
function Update(dt)
  if self.GetPositionX then self:SetPositionX(self:GetPositionX() + dt) end
  if self.ObjectFunction then self:ObjectFunction("Update", 0, dt) end
end
function GetPositionAndDirection(dt) return CreatePoint(), CreateVector() end
function Destroy() gone = true end
function OnEnd() ended = true end
