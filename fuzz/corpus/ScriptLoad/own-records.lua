-- Hands words the records of their own object, which the word itself frees
-- or replaces, then uses what it kept.
local kept = {}
local function try(f, ...) pcall(f, ...) end
if Sprite then
  local own = Sprite:GetCollisionObject()
  kept[#kept + 1] = own
  try(function() Sprite:AddCollision(own, Layer:GetCollisionId()) end)
  try(function() Sprite:AddCollision(Sprite:GetCollisionObject(), 0) end)
  try(function() GameObject:AddCollision(Sprite:GetCollisionObject(), Layer:GetCollisionId()) end)
  try(function() Sprite:AddPhysicalProperties(Sprite:GetMassProperties(), 0) end)
  try(function() Game:AddCollisionAssets(Game:GetCollisionAssets()[1]) end)
  local circles = Layer:GetLayerCollision():GetCircles()
  kept[#kept + 1] = circles[1]
end
function Update(dt)
  for _, v in ipairs(kept) do
    try(function() return v:GetCanCollid(0) end)
    try(function() return v:GetUserId() end)
  end
  if self and self.AddCollision then
    try(function() self:AddCollision(self:GetCollisionObject(), 0) end)
  end
end
