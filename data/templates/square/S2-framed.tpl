# Two framed photos with soft shadows on warm paper, a caption under a fine rule.
name       双图 相框配文
size       square
background paper 248,245,238 6 5

[photo]
rect     25 40 117 180
border   2 255,255,255
shadow   1.5 70

[photo]
rect     154 40 117 180
border   2 255,255,255
shadow   1.5 70

[text]
rect     25 230 246 14
text     我们的夏天
font     Noto Serif CJK SC
size     15
colour   70,66,60
align    centre
