# Two framed photos with soft shadows on warm paper, a caption under a fine rule.
name       双图 相框配文
size       portrait
background paper 248,245,238 6 5

[photo]
rect     27 21 167 114.5
border   2 255,255,255
shadow   1.5 70

[photo]
rect     27 147.5 167 114.5
border   2 255,255,255
shadow   1.5 70

[text]
rect     27 268 167 12
text     我们的夏天
font     Noto Serif CJK SC
size     14
colour   70,66,60
align    centre
