# One photo beside a title and a few lines of text, on soft grey.
name       单图 图文
size       portrait
background colour 238,238,236

[photo]
rect     15 15 191 195.12
placeholder 216,216,214

[text]
rect     21 226.06 179 16
text     这一天
font     Noto Serif CJK SC
size     26
colour   70,66,60
align    centre

[shape]
shape    line
rect     98.5 247.06 24 0
stroke   0.4 150,145,138

[text]
rect     21 254.06 179 16
text     阳光正好，我们都在。把这一刻，留在书里。
size     11
colour   120,112,102
align    centre
