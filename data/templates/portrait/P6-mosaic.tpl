# Six photos in rows of alternating widths, on a soft gradient.
name       六图 错落
size       portrait
background gradient 250,251,248 233,238,231 vertical

[photo]
rect     15 15 115.08 87.67

[photo]
rect     134.08 15 71.92 87.67

[photo]
rect     15 106.67 71.92 87.67

[photo]
rect     90.92 106.67 115.08 87.67

[photo]
rect     15 198.33 115.08 87.67

[photo]
rect     134.08 198.33 71.92 87.67
