# Two photos of equal size side by side.
name       双图 左右并列
size       landscape
background colour 255,255,255

[photo]
rect     15 15 133.5 191

[photo]
rect     152.5 15 133.5 191
