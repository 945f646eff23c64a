# Four photos in a strip with a title, on warm paper.
name       四图 胶片配文
size       portrait
background paper 248,245,238 6 6

[photo]
rect     15 15 191 57.25

[photo]
rect     15 76.25 191 57.25

[photo]
rect     15 137.5 191 57.25

[photo]
rect     15 198.75 191 57.25

[text]
rect     21 266 179 16
text     点滴日常
font     Noto Serif CJK SC
size     20
colour   70,66,60
align    centre
