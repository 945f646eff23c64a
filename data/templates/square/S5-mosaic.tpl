# Two photos above three, on soft grey.
name       五图 拼贴
size       square
background colour 238,238,236

[photo]
rect     15 15 131 142.91
placeholder 216,216,214

[photo]
rect     150 15 131 142.91
placeholder 216,216,214

[photo]
rect     15 161.91 86 119.09
placeholder 216,216,214

[photo]
rect     105 161.91 86 119.09
placeholder 216,216,214

[photo]
rect     195 161.91 86 119.09
placeholder 216,216,214
