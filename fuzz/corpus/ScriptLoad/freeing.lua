-- Frees collision objects from inside constructors, metamethods, finalisers
-- and hooks, then uses what it kept.
local kept = {}
local function keep(v) if v then kept[#kept + 1] = v end end
local function try(f, ...) pcall(f, ...) end
if Sprite then
  keep(Sprite:GetCollisionObject())
  keep(Layer:GetLayerCollision())
  keep(Game:GetCollisionEngine())
  keep(Game:GetCollisionAssets()[1])
  keep(Sprite:GetCollisionObject():GetCircles()[1])
  local lns = CreateLNS_C
  CreateLNS_C = function() Sprite:RemoveCollision() return lns() end
  try(function() return Sprite:GetCollidedLineSegmentData(0) end)
  CreateLNS_C = lns
  local point = CreatePoint
  CreatePoint = function() collectgarbage() return point() end
  local copy = Sprite:Clone()
  local d = copy:GetCollisionObject()
  copy = nil
  try(function() return d:GetCurrentCircles() end)
  try(function() return d:GetCurrentHotSpot(0) end)
  CreatePoint = point
  keep(d)
  Game:GoToLevel(1)
end
if DynamicObject then
  local freeing = setmetatable({}, { __index = function() collectgarbage() return 1 end })
  try(function() DynamicObject:SetPosition(freeing) end)
  try(function() CollisionTileMap:GetCell(0, 0).MyTile.isActivated = true end)
  keep(CollisionTileMap:GetCell(0, 0))
  keep(StaticCollisionCircle:GetCircle())
end
function Update(dt)
  for _, v in ipairs(kept) do
    try(function() return v:GetBoundingRectangle() end)
    try(function() return v:GetCirclesNumber() end)
    try(function() return v:Id() end)
  end
  if self and self.GetCollisionObject then
    local d = self:GetCollisionObject()
    self:RemoveCollision()
    try(function() return d:SetZCollision(7) end)
    self:Destroy()
  end
end
function Destroy()
  keep(self and self.GetCollisionObject and self:GetCollisionObject())
end
