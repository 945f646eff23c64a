# Two photos above three, on soft grey.
name       五图 拼贴
size       landscape
background colour 238,238,236

[photo]
rect     15 15 133.5 102
placeholder 216,216,214

[photo]
rect     152.5 15 133.5 102
placeholder 216,216,214

[photo]
rect     15 121 87.67 85
placeholder 216,216,214

[photo]
rect     106.67 121 87.67 85
placeholder 216,216,214

[photo]
rect     198.33 121 87.67 85
placeholder 216,216,214
