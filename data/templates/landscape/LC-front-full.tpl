# Front cover: a photo over the whole safe area, a white title on a soft dark band.
name       封面 满版标题
size       landscape
background colour 255,255,255

[photo]
rect     12 12 277 197

[shape]
shape    rectangle
rect     12 145 277 64
fill     0,0,0
opacity  80

[text]
rect     26 157 249 24
text     旅行的意义
font     Noto Serif CJK SC
size     32
colour   255,255,255
align    left
bold     yes

[text]
rect     26 181 249 12
text     一路走来 · 一路风景
size     12
colour   245,245,245
align    left
