# Nine photos of equal size, three by three, on warm paper.
name       九图 九宫格
size       square
background paper 251,249,244 4 7

[photo]
rect     15 15 86 86

[photo]
rect     105 15 86 86

[photo]
rect     195 15 86 86

[photo]
rect     15 105 86 86

[photo]
rect     105 105 86 86

[photo]
rect     195 105 86 86

[photo]
rect     15 195 86 86

[photo]
rect     105 195 86 86

[photo]
rect     195 195 86 86
