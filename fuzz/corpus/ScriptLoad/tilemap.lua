local m = CollisionTileMap
local c = m:GetCell(1, 1)
c.myTileIndex = 0
c.MyTile.isActivated = true
m:ReadInformation("nothing.txt")
m:GetCollidedCellsIDWithBoundingRectangle(DynamicObject, 5)
local t = c.MyTile
function Update(dt) return c:Id(), t and t:CurrentId() end
