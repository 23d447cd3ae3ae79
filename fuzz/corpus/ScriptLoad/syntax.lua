function Broken(
