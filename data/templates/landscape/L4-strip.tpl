# Four photos in a strip with a title, on warm paper.
name       四图 胶片配文
size       landscape
background paper 248,245,238 6 6

[photo]
rect     15 33 64.75 140

[photo]
rect     83.75 33 64.75 140

[photo]
rect     152.5 33 64.75 140

[photo]
rect     221.25 33 64.75 140

[text]
rect     21 187 259 16
text     点滴日常
font     Noto Serif CJK SC
size     20
colour   70,66,60
align    centre
