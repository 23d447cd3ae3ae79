CollisionFrame:AddCollisionData({ X = 0, Y = 2 }, { X = 0, Y = -2 }, 7, true)
CollisionFrame:AddCollisionData({ X = 0, Y = 0 }, 1, 3, false)
CollisionFrame:AddCollisionData({ X = 1, Y = 1 }, true)
ZemRect.top = 3
CollisionFrame:SetBoundingRectangle(ZemRect)
DynamicObject:SetCollisionActor(CollisionActor, 0, 0)
DynamicObject:SetCanCollid(0, true)
DynamicObject:SetPosition({ X = 30, Y = 0 })
local h = CollisionEngine:SetObjectZCollision(dynamicHandle, 3)
CollisionEngine:GetCurrentDynamicObjectLineSegments(h)
for _, s in ipairs(CollisionEngine:GetStaticLineSegments(0)) do s:SetUserId(s:GetId()) end
local c = DynamicCollisionCircle.circleNoFlip
c:SetRadius(2)
DynamicCollisionCircle.circleHFlip = c
local code, p, o = LineSegment2D:ClassifyToLineSegment(LineSegment2D)
o:SetPointA({ X = 1, Y = 1 })
Ray2D:ClassifyToRay(Ray2D)
Line2D:AngleBetween(Ray2D)
