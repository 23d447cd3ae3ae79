math.randomseed(-7)
local rolls = { math.random(), math.random(6), math.random(-3, 3), math.random(-2147483648, 2147483647) }
for _, args in ipairs({ {}, { 0 }, { 3, 2 }, { 1, 2, 3 }, { 'x' }, { 1e300 }, { 0 / 0 }, { -1e300, 1e300 } }) do
  pcall(math.random, unpack(args))
end
pcall(math.randomseed)
function Update(dt) rolls[#rolls + 1] = math.random(1000000) end
