# Front cover: one large photo, the album title and a date line below.
name       封面 大图标题
size       portrait
background paper 248,245,238 6 1

[photo]
rect     15 15 191 205.96

[text]
rect     21 232.67 179 32.52
text     我们的时光
font     Noto Serif CJK SC
size     28
colour   70,66,60
align    centre

[text]
rect     21 263.89 179 18.21
text     2026 · 家庭纪念册
size     11
colour   120,112,102
align    centre
