local ok = pcall(function() RigidBody.GetPosition(PhysicsEngine) end)
pcall(PhysicsEngine.AddJoint, PhysicsEngine, 1, 2, RigidBody)
pcall(function() ZemRect.width = 3 end)
local co = coroutine.create(function() coroutine.yield(MouseImp:IsPressed(0)) end)
coroutine.resume(co)
loadstring("\27Lua")
while true do end
