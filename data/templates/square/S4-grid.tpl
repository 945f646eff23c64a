# Four photos of equal size in two rows.
name       四图 田字格
size       square
background colour 255,255,255

[photo]
rect     15 15 131 131

[photo]
rect     150 15 131 131

[photo]
rect     15 150 131 131

[photo]
rect     150 150 131 131
