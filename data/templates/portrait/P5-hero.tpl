# A large photo with four small ones in a block.
name       五图 一大四小
size       portrait
background colour 255,255,255

[photo]
rect     15 15 191 150.91

[photo]
rect     15 169.91 93.5 56.04

[photo]
rect     112.5 169.91 93.5 56.04

[photo]
rect     15 229.96 93.5 56.04

[photo]
rect     112.5 229.96 93.5 56.04
