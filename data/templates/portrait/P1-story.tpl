# One photo beside a short text, on soft grey.
name       单图 图文
size       portrait
background colour 238,238,236

[photo]
rect     15 15 191 189.7
placeholder 216,216,214

[text]
rect     15 218.7 191 57.3
text     这一天，阳光正好，我们都在
font     Noto Serif CJK SC
size     15
colour   70,66,60
align    centre
