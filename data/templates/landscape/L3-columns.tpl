# Three photos of equal size in a row, on soft grey.
name       三图 三联
size       landscape
background colour 238,238,236

[photo]
rect     15 15 87.67 191
placeholder 216,216,214

[photo]
rect     106.67 15 87.67 191
placeholder 216,216,214

[photo]
rect     198.33 15 87.67 191
placeholder 216,216,214
