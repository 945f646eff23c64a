# One wide photo above two of equal size.
name       三图 上一下二
size       square
background colour 255,255,255

[photo]
rect     15 15 266 131

[photo]
rect     15 150 131 131

[photo]
rect     150 150 131 131
