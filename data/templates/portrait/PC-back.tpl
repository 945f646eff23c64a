# Back cover: one small photo and a quiet line of text, on paper.
name       封底 简约小图
size       portrait
background paper 248,245,238 6 2

[photo]
rect     70.5 86.5 80 100
border   2 255,255,255
shadow   1 60

[text]
rect     35 198.5 151 12
text     记录每一个美好瞬间
size     11
colour   120,112,102
align    centre
