PhysicsEngine:SetAccuracy(20)
PhysicsEngine:AddRigidBody(RigidBody)
local id = 3
PhysicsEngine:SetRigidBodyVelocity(id, { X = 1, Y = 2 })
local v = { X = 0, Y = 0 }
PhysicsEngine:GetRigidBodyVelocity(id, v)
local j = PhysicsEngine:AddJoint(1, id, JointFixed)
j:SetActive(1)
local i = RigidBody:AddForce(GravityForce)
local m = RigidBody:GetMassProperties()
m:SetMass(2)
RigidBody:SetMassProperties(m)
for k = 1, 5 do PhysicsEngine:Update(1 / 60) PhysicsEngine:PostCollisionUpdate(1 / 60) end
RigidBody:RemoveForce(i)
for id, body in pairs(PhysicsEngine:GetRigidBodyList()) do body:GetMatrix() end
function Update(dt) PhysicsEngine:Update(dt) end
