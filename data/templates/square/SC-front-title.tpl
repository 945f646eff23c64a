# Front cover: one large photo, the album title and a date line below.
name       封面 大图标题
size       square
background paper 248,245,238 6 1

[photo]
rect     15 15 266 196.84

[text]
rect     21 224.29 254 34.58
text     我们的时光
font     Noto Serif CJK SC
size     30
colour   70,66,60
align    centre

[text]
rect     21 257.49 254 19.36
text     2026 · 家庭纪念册
size     11
colour   120,112,102
align    centre
