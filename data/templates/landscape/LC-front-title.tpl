# Front cover: one large photo, the album title and a date line below.
name       封面 大图标题
size       landscape
background paper 248,245,238 6 1

[photo]
rect     15 15 271 141.34

[text]
rect     21 165.28 259 24.83
text     我们的时光
font     Noto Serif CJK SC
size     30
colour   70,66,60
align    centre

[text]
rect     21 189.12 259 13.9
text     2026 · 家庭纪念册
size     11
colour   120,112,102
align    centre
