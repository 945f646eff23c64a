# A large photo and a smaller one, with a short caption in the free corner.
name       双图 一大一小
size       landscape
background paper 251,249,244 4 4

[photo]
rect     15 15 173.44 191

[photo]
rect     192.44 15 93.56 106.96

[text]
rect     196.44 137.96 85.56 30
text     旅途中的
小确幸
font     Noto Serif CJK SC
size     14
colour   120,112,102
align    left
