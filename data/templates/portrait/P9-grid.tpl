# Nine photos of equal size, three by three, on warm paper.
name       九图 九宫格
size       portrait
background paper 251,249,244 4 7

[photo]
rect     15 15 61 87.67

[photo]
rect     80 15 61 87.67

[photo]
rect     145 15 61 87.67

[photo]
rect     15 106.67 61 87.67

[photo]
rect     80 106.67 61 87.67

[photo]
rect     145 106.67 61 87.67

[photo]
rect     15 198.33 61 87.67

[photo]
rect     80 198.33 61 87.67

[photo]
rect     145 198.33 61 87.67
