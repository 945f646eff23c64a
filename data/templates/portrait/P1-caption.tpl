# One large photo with a caption line below.
name       单图 配文
size       portrait
background colour 255,255,255

[photo]
rect     15 15 191 245

[text]
rect     21 268 179 14
text     那年夏天，海风很温柔
font     Noto Serif CJK SC
size     14
colour   120,112,102
align    centre
