# Two photos of equal size one above the other.
name       双图 上下排列
size       landscape
background colour 255,255,255

[photo]
rect     15 15 271 93.5

[photo]
rect     15 112.5 271 93.5
