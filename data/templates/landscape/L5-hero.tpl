# A large photo with four small ones in a block.
name       五图 一大四小
size       landscape
background colour 255,255,255

[photo]
rect     15 15 133.5 191

[photo]
rect     152.5 15 64.75 93.5

[photo]
rect     221.25 15 64.75 93.5

[photo]
rect     152.5 112.5 64.75 93.5

[photo]
rect     221.25 112.5 64.75 93.5
