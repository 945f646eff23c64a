# One framed photo in the middle of warm paper, generous margins all round.
name       单图 留白
size       square
background paper 248,245,238 6 3

[photo]
rect     53 53 190 190
border   3 255,255,255
shadow   1.5 70
