# A large photo and a smaller one, with a short caption in the free corner.
name       双图 一大一小
size       square
background paper 251,249,244 4 4

[photo]
rect     15 15 170.24 266

[photo]
rect     189.24 15 91.76 148.96

[text]
rect     193.24 179.96 83.76 30
text     旅途中的
小确幸
font     Noto Serif CJK SC
size     14
colour   120,112,102
align    left
