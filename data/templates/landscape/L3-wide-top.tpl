# One wide photo above two of equal size.
name       三图 上一下二
size       landscape
background colour 255,255,255

[photo]
rect     15 15 271 100.02

[photo]
rect     15 119.02 133.5 86.98

[photo]
rect     152.5 119.02 133.5 86.98
