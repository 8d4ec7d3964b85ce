// Przejazd miêdzy pozycjami z tablicy pozycji (positions.csv).
// Napêdy M1 i M2 jad¹ kolejno do pozycji BAZA, ODBIOR i ODKLADANIE.
SET VmaxM1 = 50
SET VmaxM2 = 50
SET CYKLE = 0
START:
MOVEPTP @BAZA
WAITPOS
MOVEPTP @ODBIOR
WAITPOS
PULSE(OUT1, 0.5)      // chwytak
DELAY 0.5
MOVEPTP @ODKLADANIE
WAITPOS
SET CYKLE = CYKLE + 1
IF CYKLE < 10
JUMP START
ENDIF
MOVEPTP @BAZA
WAITPOS
END
