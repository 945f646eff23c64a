# A large photo and a smaller one, a short title in the free corner.
name       双图 一大一小
size       landscape
background paper 251,249,244 4 4

[photo]
rect     15 15 173.44 191

[photo]
rect     192.44 15 93.56 106.96

[text]
rect     198.44 178 81.56 14
text     旅途中的小确幸
font     Noto Serif CJK SC
size     18
colour   70,66,60
align    left

[text]
rect     198.44 195 81.56 10
text     2026 · 春
size     10
colour   120,112,102
align    left
