# One framed photo in the middle of warm paper, generous margins all round.
name       单图 留白
size       portrait
background paper 248,245,238 6 3

[photo]
rect     40 56.5 141 188
border   3 255,255,255
shadow   1.5 70
