# Six photos of equal size.
name       六图 六宫格
size       portrait
background colour 255,255,255

[photo]
rect     15 15 93.5 87.67

[photo]
rect     112.5 15 93.5 87.67

[photo]
rect     15 106.67 93.5 87.67

[photo]
rect     112.5 106.67 93.5 87.67

[photo]
rect     15 198.33 93.5 87.67

[photo]
rect     112.5 198.33 93.5 87.67
