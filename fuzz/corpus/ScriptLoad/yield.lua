function Update(dt)
  x = (x or 0) + dt
end
coroutine.yield()
