# A large photo with four small ones in a block.
name       五图 一大四小
size       square
background colour 255,255,255

[photo]
rect     15 15 266 161.23

[photo]
rect     15 180.23 63.5 100.77

[photo]
rect     82.5 180.23 63.5 100.77

[photo]
rect     150 180.23 63.5 100.77

[photo]
rect     217.5 180.23 63.5 100.77
