# Two photos above three, on soft grey.
name       五图 拼贴
size       portrait
background colour 238,238,236

[photo]
rect     15 15 191 103.61
placeholder 216,216,214

[photo]
rect     15 122.61 93.5 79.7
placeholder 216,216,214

[photo]
rect     112.5 122.61 93.5 79.7
placeholder 216,216,214

[photo]
rect     15 206.3 93.5 79.7
placeholder 216,216,214

[photo]
rect     112.5 206.3 93.5 79.7
placeholder 216,216,214
