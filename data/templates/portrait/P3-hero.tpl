# A large photo and two smaller ones beside it.
name       三图 一大两小
size       portrait
background colour 255,255,255

[photo]
rect     15 15 191 168.11

[photo]
rect     15 187.11 93.5 98.89

[photo]
rect     112.5 187.11 93.5 98.89
