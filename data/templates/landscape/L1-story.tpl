# One photo beside a short text, on soft grey.
name       单图 图文
size       landscape
background colour 238,238,236

[photo]
rect     15 15 168.02 191
placeholder 216,216,214

[text]
rect     197.02 81.85 88.98 57.3
text     这一天
阳光正好
我们都在
font     Noto Serif CJK SC
size     16
colour   70,66,60
align    left
