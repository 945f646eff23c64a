# Front cover: a framed photo in the middle of a soft gradient, title below a fine rule.
name       封面 居中相框
size       portrait
background gradient 252,252,250 232,236,238 vertical

[photo]
rect     40.5 38.5 140 180
border   3 255,255,255
shadow   1.5 70

[shape]
shape    line
rect     80.5 236.5 60 0
stroke   0.4 170,165,155

[text]
rect     35 240.5 151 22
text     成长的足迹
font     Noto Serif CJK SC
size     24
colour   70,66,60
align    centre

[text]
rect     35 262.5 151 12
text     MEMORIES · 2026
font     Liberation Serif
size     10
colour   120,112,102
align    centre
