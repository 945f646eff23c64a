# One large photo with a caption line below.
name       单图 配文
size       landscape
background colour 255,255,255

[photo]
rect     15 15 271 165

[text]
rect     21 188 259 14
text     那年夏天，海风很温柔
font     Noto Serif CJK SC
size     14
colour   120,112,102
align    centre
