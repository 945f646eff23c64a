# A large photo and a smaller one, a short title in the free corner.
name       双图 一大一小
size       square
background paper 251,249,244 4 4

[photo]
rect     15 15 170.24 266

[photo]
rect     189.24 15 91.76 148.96

[text]
rect     195.24 253 79.76 14
text     旅途中的小确幸
font     Noto Serif CJK SC
size     18
colour   70,66,60
align    left

[text]
rect     195.24 270 79.76 10
text     2026 · 春
size     10
colour   120,112,102
align    left
