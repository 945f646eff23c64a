# A large photo and a smaller one, a short title in the free corner.
name       双图 一大一小
size       portrait
background paper 251,249,244 4 4

[photo]
rect     15 15 191 173.44

[photo]
rect     15 192.44 95.5 93.56

[text]
rect     120.5 258 79.5 14
text     旅途中的小确幸
font     Noto Serif CJK SC
size     18
colour   70,66,60
align    left

[text]
rect     120.5 275 79.5 10
text     2026 · 春
size     10
colour   120,112,102
align    left
