# One wide photo above two of equal size.
name       三图 上一下二
size       portrait
background colour 255,255,255

[photo]
rect     15 15 191 133.5

[photo]
rect     15 152.5 93.5 133.5

[photo]
rect     112.5 152.5 93.5 133.5
