# Four photos in a strip with a title, on warm paper.
name       四图 胶片配文
size       square
background paper 248,245,238 6 6

[photo]
rect     15 50 63.5 165

[photo]
rect     82.5 50 63.5 165

[photo]
rect     150 50 63.5 165

[photo]
rect     217.5 50 63.5 165

[text]
rect     21 229 254 16
text     点滴日常
font     Noto Serif CJK SC
size     20
colour   70,66,60
align    centre
