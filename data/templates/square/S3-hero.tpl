# A large photo and two smaller ones beside it.
name       三图 一大两小
size       square
background colour 255,255,255

[photo]
rect     15 15 266 174.67

[photo]
rect     15 193.67 131 87.33

[photo]
rect     150 193.67 131 87.33
