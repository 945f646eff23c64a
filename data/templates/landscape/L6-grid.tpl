# Six photos of equal size.
name       六图 六宫格
size       landscape
background colour 255,255,255

[photo]
rect     15 15 87.67 93.5

[photo]
rect     106.67 15 87.67 93.5

[photo]
rect     198.33 15 87.67 93.5

[photo]
rect     15 112.5 87.67 93.5

[photo]
rect     106.67 112.5 87.67 93.5

[photo]
rect     198.33 112.5 87.67 93.5
