# Two photos of equal size side by side.
name       双图 左右并列
size       square
background colour 255,255,255

[photo]
rect     15 15 131 266

[photo]
rect     150 15 131 266
