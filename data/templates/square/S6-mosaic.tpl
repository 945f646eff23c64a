# Six photos in rows of alternating widths, on a soft gradient.
name       六图 错落
size       square
background gradient 250,251,248 233,238,231 vertical

[photo]
rect     15 15 161.23 86

[photo]
rect     180.23 15 100.77 86

[photo]
rect     15 105 100.77 86

[photo]
rect     119.77 105 161.23 86

[photo]
rect     15 195 161.23 86

[photo]
rect     180.23 195 100.77 86
