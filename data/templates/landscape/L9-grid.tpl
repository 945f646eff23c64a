# Nine photos of equal size, three by three, on warm paper.
name       九图 九宫格
size       landscape
background paper 251,249,244 4 7

[photo]
rect     15 15 87.67 61

[photo]
rect     106.67 15 87.67 61

[photo]
rect     198.33 15 87.67 61

[photo]
rect     15 80 87.67 61

[photo]
rect     106.67 80 87.67 61

[photo]
rect     198.33 80 87.67 61

[photo]
rect     15 145 87.67 61

[photo]
rect     106.67 145 87.67 61

[photo]
rect     198.33 145 87.67 61
