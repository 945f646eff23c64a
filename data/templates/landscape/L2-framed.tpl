# Two framed photos with soft shadows on warm paper, a caption under a fine rule.
name       双图 相框配文
size       landscape
background paper 248,245,238 6 5

[photo]
rect     25 23 119.5 151
border   2 255,255,255
shadow   1.5 70

[photo]
rect     156.5 23 119.5 151
border   2 255,255,255
shadow   1.5 70

[text]
rect     25 184 251 14
text     我们的夏天
font     Noto Serif CJK SC
size     15
colour   70,66,60
align    centre
