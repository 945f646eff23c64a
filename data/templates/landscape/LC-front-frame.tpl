# Front cover: a framed photo in the middle of a soft gradient, title below a fine rule.
name       封面 居中相框
size       landscape
background gradient 252,252,250 232,236,238 vertical

[photo]
rect     75.5 32.5 150 112
border   3 255,255,255
shadow   1.5 70

[shape]
shape    line
rect     120.5 162.5 60 0
stroke   0.4 170,165,155

[text]
rect     35 166.5 231 22
text     成长的足迹
font     Noto Serif CJK SC
size     24
colour   70,66,60
align    centre

[text]
rect     35 188.5 231 12
text     MEMORIES · 2026
font     Liberation Serif
size     10
colour   120,112,102
align    centre
