# Three photos of equal size in a row, on soft grey.
name       三图 三联
size       portrait
background colour 238,238,236

[photo]
rect     15 15 191 87.67
placeholder 216,216,214

[photo]
rect     15 106.67 191 87.67
placeholder 216,216,214

[photo]
rect     15 198.33 191 87.67
placeholder 216,216,214
