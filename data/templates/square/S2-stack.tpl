# Two photos of equal size one above the other.
name       双图 上下排列
size       square
background colour 255,255,255

[photo]
rect     15 15 266 131

[photo]
rect     15 150 266 131
