# Three photos of equal size in a row, on soft grey.
name       三图 三联
size       square
background colour 238,238,236

[photo]
rect     15 15 86 266
placeholder 216,216,214

[photo]
rect     105 15 86 266
placeholder 216,216,214

[photo]
rect     195 15 86 266
placeholder 216,216,214
