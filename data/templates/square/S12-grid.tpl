# Twelve photos of equal size for a day in many moments.
name       十二图 宫格
size       square
background colour 255,255,255

[photo]
rect     15 15 63.5 86

[photo]
rect     82.5 15 63.5 86

[photo]
rect     150 15 63.5 86

[photo]
rect     217.5 15 63.5 86

[photo]
rect     15 105 63.5 86

[photo]
rect     82.5 105 63.5 86

[photo]
rect     150 105 63.5 86

[photo]
rect     217.5 105 63.5 86

[photo]
rect     15 195 63.5 86

[photo]
rect     82.5 195 63.5 86

[photo]
rect     150 195 63.5 86

[photo]
rect     217.5 195 63.5 86
