# A large photo and a smaller one, with a short caption in the free corner.
name       双图 一大一小
size       portrait
background paper 251,249,244 4 4

[photo]
rect     15 15 191 173.44

[photo]
rect     15 192.44 95.5 93.56

[text]
rect     122.5 220.51 79.5 37.42
text     旅途中的
小确幸
font     Noto Serif CJK SC
size     14
colour   120,112,102
align    left
