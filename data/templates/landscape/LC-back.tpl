# Back cover: one small photo and a quiet line of text, on paper.
name       封底 简约小图
size       landscape
background paper 248,245,238 6 2

[photo]
rect     105.5 62.75 90 67.5
border   2 255,255,255
shadow   1 60

[text]
rect     35 142.25 231 12
text     记录每一个美好瞬间
size     11
colour   120,112,102
align    centre
