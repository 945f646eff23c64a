# Six photos of equal size.
name       六图 六宫格
size       square
background colour 255,255,255

[photo]
rect     15 15 86 131

[photo]
rect     105 15 86 131

[photo]
rect     195 15 86 131

[photo]
rect     15 150 86 131

[photo]
rect     105 150 86 131

[photo]
rect     195 150 86 131
