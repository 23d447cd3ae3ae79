#!lua
return KeyboardImp:GetKeyAsChar(53), Object, Forces:GetBody()
