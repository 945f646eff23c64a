# Twelve photos of equal size for a day in many moments.
name       十二图 宫格
size       landscape
background colour 255,255,255

[photo]
rect     15 15 64.75 61

[photo]
rect     83.75 15 64.75 61

[photo]
rect     152.5 15 64.75 61

[photo]
rect     221.25 15 64.75 61

[photo]
rect     15 80 64.75 61

[photo]
rect     83.75 80 64.75 61

[photo]
rect     152.5 80 64.75 61

[photo]
rect     221.25 80 64.75 61

[photo]
rect     15 145 64.75 61

[photo]
rect     83.75 145 64.75 61

[photo]
rect     152.5 145 64.75 61

[photo]
rect     221.25 145 64.75 61
