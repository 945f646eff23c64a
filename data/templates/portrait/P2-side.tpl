# Two photos of equal size side by side.
name       双图 左右并列
size       portrait
background colour 255,255,255

[photo]
rect     15 15 93.5 271

[photo]
rect     112.5 15 93.5 271
