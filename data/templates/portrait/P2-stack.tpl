# Two photos of equal size one above the other.
name       双图 上下排列
size       portrait
background colour 255,255,255

[photo]
rect     15 15 191 133.5

[photo]
rect     15 152.5 191 133.5
