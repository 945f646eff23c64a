# Six photos in rows of alternating widths, on a soft gradient.
name       六图 错落
size       landscape
background gradient 250,251,248 233,238,231 vertical

[photo]
rect     15 15 131.5 93.5

[photo]
rect     150.5 15 65.75 93.5

[photo]
rect     220.25 15 65.75 93.5

[photo]
rect     15 112.5 65.75 93.5

[photo]
rect     84.75 112.5 65.75 93.5

[photo]
rect     154.5 112.5 131.5 93.5
