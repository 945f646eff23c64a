# Four photos of equal size in two rows.
name       四图 田字格
size       landscape
background colour 255,255,255

[photo]
rect     15 15 133.5 93.5

[photo]
rect     152.5 15 133.5 93.5

[photo]
rect     15 112.5 133.5 93.5

[photo]
rect     152.5 112.5 133.5 93.5
