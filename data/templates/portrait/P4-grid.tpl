# Four photos of equal size in two rows.
name       四图 田字格
size       portrait
background colour 255,255,255

[photo]
rect     15 15 93.5 133.5

[photo]
rect     112.5 15 93.5 133.5

[photo]
rect     15 152.5 93.5 133.5

[photo]
rect     112.5 152.5 93.5 133.5
