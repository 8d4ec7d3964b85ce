// Okr¹g w p³aszczyŸnie XY: najpierw z tablicy pozycji (pozycja OKRAG),
// potem z parametrów w rejestrach (DOCIRC 0).
MOVELIN @START_OKREGU
WAITPOS
DOCIRC @OKRAG
WAITPOS
/* Drugi okr¹g: œrodek 50, 50, promieñ 25, pe³ny k¹t,
   parametry zapisane w rejestrach pozycji nr 0 */
SET CircX = 50
SET CircY = 50
SET CircR = 25
SET CircA = 360
DOCIRC 0
WAITPOS
END
