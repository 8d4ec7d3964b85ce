<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CFtdi</name>
    <message>
        <source>Brak połączenia: ramka nie została wysłana. Połącz się z konwerterem (Połączenie → Połącz).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FtdiWorker</name>
    <message>
        <source>Port %1 nie przyjął ustawień transmisji (%2 bit/s, 8N1). Wybierz inną prędkość lub inny port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapis do portu %1 nie powiódł się. Sprawdź konwerter i połącz się ponownie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie znaleziono portu %1. Sprawdź, czy konwerter jest podłączony.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak dostępu do portu %1 albo port jest zajęty. Dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER), zaloguj się ponownie i zamknij inne programy używające portu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie można otworzyć portu %1 (%2). Sprawdź konwerter i spróbuj ponownie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączenie z portem %1 zostało przerwane (%2). Sprawdź konwerter i połącz się ponownie.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpTexts</name>
    <message>
        <source>Rejestr DATA_TYPE (10000, R/W)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr ten określa typ danych wysyłanych do rejestrów: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MX_HOME, MX_VEL_ABS, MX_VEL_REL, MX_POS_ABS, MX_POS_REL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>które służą do sterowania ruchem poszczególnych osi napędów (MX = M1..M4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gdy rejestr zapisany jest wartością 0 (domyślnie po włączeniu zasilania), to rejestry    przyjmują wartości typu REAL w jednostkach skonfigurowanych w sterowniku.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gdy rejestr zapisany jest wartością 1, to rejestry    przyjmują wartości typu DINT bezpośrednio w impulsach generowanych przez sterownik.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr PROG_BANK_SEL (10001, R/W) służy do wyboru banku pamięci z którego uruchomiony zostanie program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr POS_BANK_SEL (10002, R/W) służy do wyboru banku pamięci z pozycjami wykorzystywanymi przez program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr PROGRAM_CTRL (10003, R/W) służy sterowania programem:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 - program zatrzymany</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 - program uruchomiony</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 - program wstrzymany (pauza)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr AXIS_CTRL_MODE (10004, R/W) określa sposób sterowania napędami przez rejestry modbus.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gdy AXIS_CTRL_MODE = 0 (DIRECT) ruch następuje odrazu po zapisaniu do danego rejestru ruchu:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MX_VEL_ABS - prędkość absolutna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MX_VEL_REL - prędkość względna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MX_POS_ABS - pozycja absolutna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MX_POS_REL - pozycja względna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MX = M1..4 (numer osi)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gdy AXIS_CTRL_MODE = 1 (TRIGGER), możliwe jest zapisanie prędkości/pozycji do wybranych rejestrów ruchu bez rozpoczynania ruchu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ruch zostanie rozpoczęty po zapisie do następujących rejestrów wyzwalających: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AXIS_VEL_ABS_TRIG (10005, W) - wyzwolenie ruchu pozycji absolutnej (z wcześniej zapisanych wartości pozycji w rejestrach MX_POS_ABS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AXIS_VEL_REL_TRIG (10006, W) - wyzwolenie ruchu pozycji relatywnej (z wcześniej zapisanych wartości pozycji w rejestrach MX_POS_REL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AXIS_POS_ABS_TRIG (10007, W) - wyzwolenie ruchu prędkości absolutnej (z wcześniej zapisanych wartości prędkości w rejestrach MX_VEL_ABS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AXIS_POS_REL_TRIG (10008, W) - wyzwolenie ruchu prędkości relatywnej (z wcześniej zapisanych wartości prędkości w rejestrach MX_VEL_REL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do rejestru wyzwalającego zapisuje się bitowo numery osi, które mają wykonać ruch np:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wysłanie wartości 14 (bitowo 10110), co oznacza wykonanie ruchu w osiach M4, M3, M2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr M_ALL_STATUS (10009 ,R) służy do odczytu stanu pracy wszystkich osi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit0 - praca osi M1, Bit1 - praca osi M2, Bit3 - praca osi M3, Bit4 - praca osi M4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przykładowo sterownik zwraca wartość 5 (bitowo 0101), co oznacza, że w ruchu są napędy M1 oraz M3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestry MX_STATUS (10010..10013, R) służą do dokładego określenia statusu pracy danej osi:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 - napęd wyłączony (sygnał EN zdjęty).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 - napęd włączony, ale nie znajduje się w ruchu  (sygnał EN aktywny).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 - napęd znajduje się w trybie zadanej prędkości.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 - napęd znajduje się w trybie ruchu do zadanej pozycji.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 - napęd dojechał do zadanej pozycji.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 - błąd dojazdu do zadanej pozycji (dla pracy z enkoderem)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6 - napęd w trybie bazowania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 - napęd w trybie korekcji pozycji (dla pracy z enkoderem)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_POS_ACT (10020..10026, R/W) - pozycja aktualna napędu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do rejestru może zostać zapisana nowa pozycja aktualna. Wpisanie wartości 0 powoduje wyzerowanie pozycji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_VEL_ACT (10028..10034, R) - prędkość aktualna napędu. Tylko odczyt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_ACC (10036..10042, W) - przyspieszenie (dla trybu prędkości i pozycji)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_DEC (10044..10050, W) - opóźnienie (tylko dla trybu pozycji)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_VMAX (10052..10058, W) - prędkośc maksymalna (tylko dla trybu pozycji)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestry do zadawania ruchu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_HOME (10060..10066, W) - bazowanie (wartością zapisywaną do rejestru jest prędkość bazowania)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_VEL_ABS (10068..10074, W) - prędkość absolutna (powoduje ustawienie zadanej prędkości)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_VEL_REL (10076..10082, W) - prędkość względna (relatywna) (powoduje zmianę prędkości o zadaną wartość)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_POS_ABS (10084..10090, W) - pozycja absolutna  (powoduje ruch na zadaną pozycję absolutną - liczną od momentu wyzerowania pozycji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr MX_POS_REL (10092..10098, W) - pozycja względna (relatywna)  (powoduje zmianę pozycji o zadaną wartość</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UWAGA: Dla trybu sterowania DIRECT (rejestr AXIS_CTRL_MODE = 0) ruch w danej osi następuje odrazu po wpisaniu wartości do rejestru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W trybie sterowania TRIGGER (rejestr AXIS_CTRL_MODE = 1) ruch następuje po zapisie do odpowiedniego rejestru wyzwalającego (rejestry 10005...10008</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr ENCX_IMP (10100..10106, R/W) - wartość z enkodera (w impulsach). Odczyt zapis tylko wartość typu DINT </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poprzez zapis można zmienić aktualną ilośc impulsów lub ją wyzerować (zapisując 0).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestr ENCX_XPOS (10108..10114, R) - wartość z enkodera przeliczona na obroty napędu. Tylko odczyt, wartość REAL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFComSettings</name>
    <message>
        <source>Ustawienia komunikacji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Konwerter USB-RS485</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozłącz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Stan połączenia:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozłączony</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adres slave QTR316:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczyt cykliczny</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączenie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozłącz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ustawienia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak odp.: 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spóźnione: 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestry WORD (16-bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adres</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wartość (WORD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapis (0x06)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczyt (0x03)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REAL (jednostki)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DINT (impulsy)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Określa typ danych dla rejestrów sterujących osiami</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sterowanie programem w sterowniku</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tryb sterowania POZYCJĄ/PRĘDKOŚCIĄ napędów przez Modbus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczytaj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Axis (M)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyzwala ruch wybranych napedów dla trybu sterowania &quot;TRIGGER&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestry statusowe napędów</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestry DINT/REAL (32-bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wartość (REAL/ DINT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapis (0x10)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pozycja aktualna (POS) i prędkość aktualna (VEL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parametry ruchu (ACC - przyspieszenie, DEC - zwolenienie, VMAX - prędkość maks. dla pozycji)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wartości sterujące (HOME - bazowanie, VEL - prędkość zadana, POS- pozycja zadana)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dla trybu sterowania (rejestr 1004 AXIS_CTRL_MODE) = DIRECT ruch następuje zaraz po zapisie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczyt wartości z enkoderów (IMP - impulsy, XPOS - impulsy przeliczone na obroty napędu)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejestry uzytkownika</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adres (0..2000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ wartości</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WORD (16-bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DINT (32-bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REAL (32-bit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odpowiedź</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Funkcja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dane [hex]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status odpowiedzi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podgląd TX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podgląd RX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyczysc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd parametru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Za dużo zapytań czeka na wysłanie: sterownik nie odpowiada. Sprawdź połączenie i spróbuj ponownie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd MODBUS 1 - nieobsługiwana funkcja.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd MODBUS 2 - przekroczony adres rejestrów.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd MODBUS 3 - przekroczony zakres rejestrów.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd MODBUS 4 - przekroczona wartość.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd MODBUS %1 - kod wyjątku nieznany.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Błąd odczytu danych. Spróbuj ponownie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak odpowiedzi. Sprawdź połączenie, prędkość i adres slave.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie wysłano: brak połączenia. Połącz się z konwerterem (Połączenie → Połącz).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (spóźniona odpowiedź - pominięta)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (błędna ramka - pominięta)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączony</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połaczony</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak urządzenia. Podłącz konwerter USB-RS485 albo wpisz ścieżkę portu w Ustawieniach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak urządzenia %1. Podłącz konwerter USB-RS485 albo wybierz inny port w Ustawieniach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak urządzenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie wybrano prędkości transmisji. Wybierz ją z listy Baudrate w Ustawieniach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brak odp.: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spóźnione: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie można zapisać pliku %1. Sprawdź prawa zapisu do folderu.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
