# One photo beside a title and a few lines of text, on soft grey.
name       单图 图文
size       landscape
background colour 238,238,236

[photo]
rect     15 15 168.02 191
placeholder 216,216,214

[text]
rect     197.02 84.5 82.98 16
text     这一天
font     Noto Serif CJK SC
size     26
colour   70,66,60
align    left

[shape]
shape    line
rect     197.02 106.5 24 0
stroke   0.4 150,145,138

[text]
rect     197.02 114.5 82.98 22
text     阳光正好，我们都在。\n把这一刻，留在书里。
size     11
colour   120,112,102
align    left
