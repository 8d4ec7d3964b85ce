// Licznik impulsów z czujnika na wejœciu 1 (przerwanie od zbocza narastaj¹cego).
// Stan licznika trafia co sekundê do rejestru u¿ytkownika $I10.
SET LICZNIK = 0
SET CFGINT_IN1 = RIS
SET CFGINT_TICK_1000MS = HIGH
PETLA:
IF LICZNIK >= LIMIT
SET LAMPKA = ON
SET LICZNIK = 0
ENDIF
DELAY 0.1
JUMP PETLA

INT_IN1:
SET LICZNIK = LICZNIK + 1
RETURN

INT_TICK_1000MS:
SET $I10 = LICZNIK
RETURN
