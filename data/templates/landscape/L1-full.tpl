# One photo filling the page inside a narrow even margin.
name       单图 满版
size       landscape
background colour 255,255,255

[photo]
rect     12 12 277 197
