# One photo beside a short text, on soft grey.
name       单图 图文
size       square
background colour 238,238,236

[photo]
rect     15 15 159.6 266
placeholder 216,216,214

[text]
rect     188.6 108.1 92.4 79.8
text     这一天
阳光正好
我们都在
font     Noto Serif CJK SC
size     16
colour   70,66,60
align    left
