# A large photo and two smaller ones beside it.
name       三图 一大两小
size       landscape
background colour 255,255,255

[photo]
rect     15 15 178 191

[photo]
rect     197 15 89 93.5

[photo]
rect     197 112.5 89 93.5
