# Twelve photos of equal size for a day in many moments.
name       十二图 宫格
size       portrait
background colour 255,255,255

[photo]
rect     15 15 61 64.75

[photo]
rect     80 15 61 64.75

[photo]
rect     145 15 61 64.75

[photo]
rect     15 83.75 61 64.75

[photo]
rect     80 83.75 61 64.75

[photo]
rect     145 83.75 61 64.75

[photo]
rect     15 152.5 61 64.75

[photo]
rect     80 152.5 61 64.75

[photo]
rect     145 152.5 61 64.75

[photo]
rect     15 221.25 61 64.75

[photo]
rect     80 221.25 61 64.75

[photo]
rect     145 221.25 61 64.75
