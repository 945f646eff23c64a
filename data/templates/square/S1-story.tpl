# One photo beside a title and a few lines of text, on soft grey.
name       单图 图文
size       square
background colour 238,238,236

[photo]
rect     15 15 159.6 266
placeholder 216,216,214

[text]
rect     188.6 122 86.4 16
text     这一天
font     Noto Serif CJK SC
size     26
colour   70,66,60
align    left

[shape]
shape    line
rect     188.6 144 24 0
stroke   0.4 150,145,138

[text]
rect     188.6 152 86.4 22
text     阳光正好，我们都在。\n把这一刻，留在书里。
size     11
colour   120,112,102
align    left
