# A large photo and three small ones, on a soft gradient.
name       四图 一大三小
size       portrait
background gradient 252,252,250 232,236,238 vertical

[photo]
rect     15 15 191 171.64

[photo]
rect     15 190.64 61 95.36

[photo]
rect     80 190.64 61 95.36

[photo]
rect     145 190.64 61 95.36
