# Front cover: a photo over the whole safe area, a white title on a soft dark band.
name       封面 满版标题
size       portrait
background colour 255,255,255

[photo]
rect     12 12 197 277

[shape]
shape    rectangle
rect     12 225 197 64
fill     0,0,0
opacity  80

[text]
rect     26 237 169 24
text     旅行的意义
font     Noto Serif CJK SC
size     32
colour   255,255,255
align    left
bold     yes

[text]
rect     26 261 169 12
text     一路走来 · 一路风景
size     12
colour   245,245,245
align    left
