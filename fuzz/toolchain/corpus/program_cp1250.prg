; Oœ ¹ ¿ó³w
SET R1 = 1
END
ƒˆ˜