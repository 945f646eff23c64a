# A large photo and three small ones, on a soft gradient.
name       四图 一大三小
size       landscape
background gradient 252,252,250 232,236,238 vertical

[photo]
rect     15 15 178 191

[photo]
rect     197 15 89 61

[photo]
rect     197 80 89 61

[photo]
rect     197 145 89 61
