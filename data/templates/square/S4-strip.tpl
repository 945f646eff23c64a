# Four photos in a strip with a title, on warm paper.
name       四图 胶片配文
size       square
background paper 248,245,238 6 6

[photo]
rect     15 25 63.5 210

[photo]
rect     82.5 25 63.5 210

[photo]
rect     150 25 63.5 210

[photo]
rect     217.5 25 63.5 210

[text]
rect     21 249 254 16
text     点滴日常
font     Noto Serif CJK SC
size     20
colour   70,66,60
align    centre
