# A large photo and three small ones, on a soft gradient.
name       四图 一大三小
size       square
background gradient 252,252,250 232,236,238 vertical

[photo]
rect     15 15 266 174.67

[photo]
rect     15 193.67 86 87.33

[photo]
rect     105 193.67 86 87.33

[photo]
rect     195 193.67 86 87.33
