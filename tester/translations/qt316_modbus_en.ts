<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CFtdi</name>
    <message>
        <source>Brak połączenia: ramka nie została wysłana. Połącz się z konwerterem (Połączenie → Połącz).</source>
        <translation>Not connected: the frame was not sent. Connect to the converter (Connection → Connect).</translation>
    </message>
</context>
<context>
    <name>FtdiWorker</name>
    <message>
        <source>Port %1 nie przyjął ustawień transmisji (%2 bit/s, 8N1). Wybierz inną prędkość lub inny port.</source>
        <translation>Port %1 did not accept the line settings (%2 bit/s, 8N1). Choose another baud rate or another port.</translation>
    </message>
    <message>
        <source>Zapis do portu %1 nie powiódł się. Sprawdź konwerter i połącz się ponownie.</source>
        <translation>Writing to port %1 failed. Check the converter and connect again.</translation>
    </message>
    <message>
        <source>Nie znaleziono portu %1. Sprawdź, czy konwerter jest podłączony.</source>
        <translation>Port %1 was not found. Check that the converter is plugged in.</translation>
    </message>
    <message>
        <source>Brak dostępu do portu %1 albo port jest zajęty. Dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER), zaloguj się ponownie i zamknij inne programy używające portu.</source>
        <translation>No access to port %1, or the port is in use. Add the user to the dialout group (sudo usermod -aG dialout $USER), log in again and close other programs using the port.</translation>
    </message>
    <message>
        <source>Nie można otworzyć portu %1 (%2). Sprawdź konwerter i spróbuj ponownie.</source>
        <translation>Port %1 cannot be opened (%2). Check the converter and try again.</translation>
    </message>
    <message>
        <source>Połączenie z portem %1 zostało przerwane (%2). Sprawdź konwerter i połącz się ponownie.</source>
        <translation>The connection to port %1 was lost (%2). Check the converter and connect again.</translation>
    </message>
</context>
<context>
    <name>HelpTexts</name>
    <message>
        <source>Rejestr DATA_TYPE (10000, R/W)</source>
        <translation>Register DATA_TYPE (10000, R/W)</translation>
    </message>
    <message>
        <source> </source>
        <translation> </translation>
    </message>
    <message>
        <source>Rejestr ten określa typ danych wysyłanych do rejestrów: </source>
        <translation>This register sets the data type sent to the registers: </translation>
    </message>
    <message>
        <source>MX_HOME, MX_VEL_ABS, MX_VEL_REL, MX_POS_ABS, MX_POS_REL</source>
        <translation>MX_HOME, MX_VEL_ABS, MX_VEL_REL, MX_POS_ABS, MX_POS_REL</translation>
    </message>
    <message>
        <source>które służą do sterowania ruchem poszczególnych osi napędów (MX = M1..M4)</source>
        <translation>which control the motion of the individual drive axes (MX = M1..M4)</translation>
    </message>
    <message>
        <source>Gdy rejestr zapisany jest wartością 0 (domyślnie po włączeniu zasilania), to rejestry    przyjmują wartości typu REAL w jednostkach skonfigurowanych w sterowniku.</source>
        <translation>When the register holds 0 (the default after power-on), the registers    take REAL values in the units configured in the controller.</translation>
    </message>
    <message>
        <source>Gdy rejestr zapisany jest wartością 1, to rejestry    przyjmują wartości typu DINT bezpośrednio w impulsach generowanych przez sterownik.</source>
        <translation>When the register holds 1, the registers    take DINT values directly in the pulses the controller generates.</translation>
    </message>
    <message>
        <source>Rejestr PROG_BANK_SEL (10001, R/W) służy do wyboru banku pamięci z którego uruchomiony zostanie program.</source>
        <translation>Register PROG_BANK_SEL (10001, R/W) selects the memory bank the program is started from.</translation>
    </message>
    <message>
        <source>Rejestr POS_BANK_SEL (10002, R/W) służy do wyboru banku pamięci z pozycjami wykorzystywanymi przez program</source>
        <translation>Register POS_BANK_SEL (10002, R/W) selects the memory bank with the positions the program uses</translation>
    </message>
    <message>
        <source>Rejestr PROGRAM_CTRL (10003, R/W) służy sterowania programem:</source>
        <translation>Register PROGRAM_CTRL (10003, R/W) controls the program:</translation>
    </message>
    <message>
        <source>0 - program zatrzymany</source>
        <translation>0 - program stopped</translation>
    </message>
    <message>
        <source>1 - program uruchomiony</source>
        <translation>1 - program running</translation>
    </message>
    <message>
        <source>2 - program wstrzymany (pauza)</source>
        <translation>2 - program paused</translation>
    </message>
    <message>
        <source>Rejestr AXIS_CTRL_MODE (10004, R/W) określa sposób sterowania napędami przez rejestry modbus.</source>
        <translation>Register AXIS_CTRL_MODE (10004, R/W) sets how the Modbus registers control the drives.</translation>
    </message>
    <message>
        <source>Gdy AXIS_CTRL_MODE = 0 (DIRECT) ruch następuje odrazu po zapisaniu do danego rejestru ruchu:</source>
        <translation>With AXIS_CTRL_MODE = 0 (DIRECT) the motion starts as soon as a motion register is written:</translation>
    </message>
    <message>
        <source>MX_VEL_ABS - prędkość absolutna</source>
        <translation>MX_VEL_ABS - absolute velocity</translation>
    </message>
    <message>
        <source>MX_VEL_REL - prędkość względna</source>
        <translation>MX_VEL_REL - relative velocity</translation>
    </message>
    <message>
        <source>MX_POS_ABS - pozycja absolutna</source>
        <translation>MX_POS_ABS - absolute position</translation>
    </message>
    <message>
        <source>MX_POS_REL - pozycja względna</source>
        <translation>MX_POS_REL - relative position</translation>
    </message>
    <message>
        <source>MX = M1..4 (numer osi)</source>
        <translation>MX = M1..4 (axis number)</translation>
    </message>
    <message>
        <source>Gdy AXIS_CTRL_MODE = 1 (TRIGGER), możliwe jest zapisanie prędkości/pozycji do wybranych rejestrów ruchu bez rozpoczynania ruchu.</source>
        <translation>With AXIS_CTRL_MODE = 1 (TRIGGER), velocities/positions can be written to the chosen motion registers without starting the motion.</translation>
    </message>
    <message>
        <source>Ruch zostanie rozpoczęty po zapisie do następujących rejestrów wyzwalających: </source>
        <translation>The motion starts when one of these trigger registers is written: </translation>
    </message>
    <message>
        <source>AXIS_VEL_ABS_TRIG (10005, W) - wyzwolenie ruchu pozycji absolutnej (z wcześniej zapisanych wartości pozycji w rejestrach MX_POS_ABS)</source>
        <translation>AXIS_VEL_ABS_TRIG (10005, W) - triggers the absolute position motion (from the positions written before to the MX_POS_ABS registers)</translation>
    </message>
    <message>
        <source>AXIS_VEL_REL_TRIG (10006, W) - wyzwolenie ruchu pozycji relatywnej (z wcześniej zapisanych wartości pozycji w rejestrach MX_POS_REL)</source>
        <translation>AXIS_VEL_REL_TRIG (10006, W) - triggers the relative position motion (from the positions written before to the MX_POS_REL registers)</translation>
    </message>
    <message>
        <source>AXIS_POS_ABS_TRIG (10007, W) - wyzwolenie ruchu prędkości absolutnej (z wcześniej zapisanych wartości prędkości w rejestrach MX_VEL_ABS)</source>
        <translation>AXIS_POS_ABS_TRIG (10007, W) - triggers the absolute velocity motion (from the velocities written before to the MX_VEL_ABS registers)</translation>
    </message>
    <message>
        <source>AXIS_POS_REL_TRIG (10008, W) - wyzwolenie ruchu prędkości relatywnej (z wcześniej zapisanych wartości prędkości w rejestrach MX_VEL_REL)</source>
        <translation>AXIS_POS_REL_TRIG (10008, W) - triggers the relative velocity motion (from the velocities written before to the MX_VEL_REL registers)</translation>
    </message>
    <message>
        <source>Do rejestru wyzwalającego zapisuje się bitowo numery osi, które mają wykonać ruch np:</source>
        <translation>A trigger register takes the axes that are to move as bits, for example:</translation>
    </message>
    <message>
        <source>Wysłanie wartości 14 (bitowo 10110), co oznacza wykonanie ruchu w osiach M4, M3, M2</source>
        <translation>Sending the value 14 (bits 10110) moves the axes M4, M3, M2</translation>
    </message>
    <message>
        <source>Rejestr M_ALL_STATUS (10009 ,R) służy do odczytu stanu pracy wszystkich osi.</source>
        <translation>Register M_ALL_STATUS (10009 ,R) reads the working state of all axes.</translation>
    </message>
    <message>
        <source>Bit0 - praca osi M1, Bit1 - praca osi M2, Bit3 - praca osi M3, Bit4 - praca osi M4</source>
        <translation>Bit0 - axis M1 working, Bit1 - axis M2 working, Bit3 - axis M3 working, Bit4 - axis M4 working</translation>
    </message>
    <message>
        <source>Przykładowo sterownik zwraca wartość 5 (bitowo 0101), co oznacza, że w ruchu są napędy M1 oraz M3</source>
        <translation>For example the controller returns 5 (bits 0101): the drives M1 and M3 are moving</translation>
    </message>
    <message>
        <source>Rejestry MX_STATUS (10010..10013, R) służą do dokładego określenia statusu pracy danej osi:</source>
        <translation>Registers MX_STATUS (10010..10013, R) give the exact working state of one axis:</translation>
    </message>
    <message>
        <source>0 - napęd wyłączony (sygnał EN zdjęty).</source>
        <translation>0 - drive disabled (EN signal off).</translation>
    </message>
    <message>
        <source>1 - napęd włączony, ale nie znajduje się w ruchu  (sygnał EN aktywny).</source>
        <translation>1 - drive enabled but not moving  (EN signal on).</translation>
    </message>
    <message>
        <source>2 - napęd znajduje się w trybie zadanej prędkości.</source>
        <translation>2 - drive in velocity mode.</translation>
    </message>
    <message>
        <source>3 - napęd znajduje się w trybie ruchu do zadanej pozycji.</source>
        <translation>3 - drive moving to a position.</translation>
    </message>
    <message>
        <source>4 - napęd dojechał do zadanej pozycji.</source>
        <translation>4 - drive reached the position.</translation>
    </message>
    <message>
        <source>5 - błąd dojazdu do zadanej pozycji (dla pracy z enkoderem)</source>
        <translation>5 - position not reached (with encoder)</translation>
    </message>
    <message>
        <source>6 - napęd w trybie bazowania</source>
        <translation>6 - drive homing</translation>
    </message>
    <message>
        <source>8 - napęd w trybie korekcji pozycji (dla pracy z enkoderem)</source>
        <translation>8 - drive correcting its position (with encoder)</translation>
    </message>
    <message>
        <source>Rejestr MX_POS_ACT (10020..10026, R/W) - pozycja aktualna napędu</source>
        <translation>Register MX_POS_ACT (10020..10026, R/W) - actual position of the drive</translation>
    </message>
    <message>
        <source>Do rejestru może zostać zapisana nowa pozycja aktualna. Wpisanie wartości 0 powoduje wyzerowanie pozycji</source>
        <translation>A new actual position can be written to the register. Writing 0 zeroes the position</translation>
    </message>
    <message>
        <source>Rejestr MX_VEL_ACT (10028..10034, R) - prędkość aktualna napędu. Tylko odczyt</source>
        <translation>Register MX_VEL_ACT (10028..10034, R) - actual velocity of the drive. Read only</translation>
    </message>
    <message>
        <source>Rejestr MX_ACC (10036..10042, W) - przyspieszenie (dla trybu prędkości i pozycji)</source>
        <translation>Register MX_ACC (10036..10042, W) - acceleration (velocity and position modes)</translation>
    </message>
    <message>
        <source>Rejestr MX_DEC (10044..10050, W) - opóźnienie (tylko dla trybu pozycji)</source>
        <translation>Register MX_DEC (10044..10050, W) - deceleration (position mode only)</translation>
    </message>
    <message>
        <source>Rejestr MX_VMAX (10052..10058, W) - prędkośc maksymalna (tylko dla trybu pozycji)</source>
        <translation>Register MX_VMAX (10052..10058, W) - maximum velocity (position mode only)</translation>
    </message>
    <message>
        <source>Rejestry do zadawania ruchu.</source>
        <translation>Registers that command motion.</translation>
    </message>
    <message>
        <source>Rejestr MX_HOME (10060..10066, W) - bazowanie (wartością zapisywaną do rejestru jest prędkość bazowania)</source>
        <translation>Register MX_HOME (10060..10066, W) - homing (the value written is the homing velocity)</translation>
    </message>
    <message>
        <source>Rejestr MX_VEL_ABS (10068..10074, W) - prędkość absolutna (powoduje ustawienie zadanej prędkości)</source>
        <translation>Register MX_VEL_ABS (10068..10074, W) - absolute velocity (sets the velocity)</translation>
    </message>
    <message>
        <source>Rejestr MX_VEL_REL (10076..10082, W) - prędkość względna (relatywna) (powoduje zmianę prędkości o zadaną wartość)</source>
        <translation>Register MX_VEL_REL (10076..10082, W) - relative velocity (changes the velocity by the value)</translation>
    </message>
    <message>
        <source>Rejestr MX_POS_ABS (10084..10090, W) - pozycja absolutna  (powoduje ruch na zadaną pozycję absolutną - liczną od momentu wyzerowania pozycji</source>
        <translation>Register MX_POS_ABS (10084..10090, W) - absolute position  (moves to the absolute position - counted from the last zeroing of the position</translation>
    </message>
    <message>
        <source>Rejestr MX_POS_REL (10092..10098, W) - pozycja względna (relatywna)  (powoduje zmianę pozycji o zadaną wartość</source>
        <translation>Register MX_POS_REL (10092..10098, W) - relative position  (moves by the value</translation>
    </message>
    <message>
        <source>UWAGA: Dla trybu sterowania DIRECT (rejestr AXIS_CTRL_MODE = 0) ruch w danej osi następuje odrazu po wpisaniu wartości do rejestru</source>
        <translation>NOTE: In DIRECT control mode (register AXIS_CTRL_MODE = 0) the axis moves as soon as the value is written to the register</translation>
    </message>
    <message>
        <source>W trybie sterowania TRIGGER (rejestr AXIS_CTRL_MODE = 1) ruch następuje po zapisie do odpowiedniego rejestru wyzwalającego (rejestry 10005...10008</source>
        <translation>In TRIGGER control mode (register AXIS_CTRL_MODE = 1) the motion starts when the matching trigger register is written (registers 10005...10008</translation>
    </message>
    <message>
        <source>Rejestr ENCX_IMP (10100..10106, R/W) - wartość z enkodera (w impulsach). Odczyt zapis tylko wartość typu DINT </source>
        <translation>Register ENCX_IMP (10100..10106, R/W) - encoder count (in pulses). Read and write as DINT only </translation>
    </message>
    <message>
        <source>Poprzez zapis można zmienić aktualną ilośc impulsów lub ją wyzerować (zapisując 0).</source>
        <translation>Writing changes the actual pulse count or zeroes it (writing 0).</translation>
    </message>
    <message>
        <source>Rejestr ENCX_XPOS (10108..10114, R) - wartość z enkodera przeliczona na obroty napędu. Tylko odczyt, wartość REAL</source>
        <translation>Register ENCX_XPOS (10108..10114, R) - encoder count converted to drive revolutions. Read only, REAL</translation>
    </message>
</context>
<context>
    <name>TFComSettings</name>
    <message>
        <source>Ustawienia komunikacji</source>
        <translation>Communication settings</translation>
    </message>
    <message>
        <source>Konwerter USB-RS485</source>
        <translation>USB-RS485 converter</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Rozłącz</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Czas oczekiwania na odpowiedź</source>
        <translation>Response time-out</translation>
    </message>
    <message>
        <source>Tyle tester czeka na odpowiedź sterownika. Po przekroczeniu czasu następne zapytanie
wychodzi dopiero, gdy linia jest cicha przez taki sam czas, więc spóźniona odpowiedź
nie zostanie wzięta za odpowiedź na następne zapytanie.</source>
        <translation>How long the tester waits for the controller&apos;s answer. After a time-out the next request
goes out only once the line has been quiet for as long again, so a late answer
is never taken for the answer to the next request.</translation>
    </message>
</context>
<context>
    <name>tester::TFMain</name>
    <message>
        <source>Stan połączenia:</source>
        <translation>Connection:</translation>
    </message>
    <message>
        <source>Rozłączony</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Adres slave QTR316:</source>
        <translation>QTR316 slave address:</translation>
    </message>
    <message>
        <source>Odczyt cykliczny</source>
        <translation>Cyclic read</translation>
    </message>
    <message>
        <source>Połączenie</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Rozłącz</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Ustawienia</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Brak odp.: 0</source>
        <translation>No answer: 0</translation>
    </message>
    <message>
        <source>Spóźnione: 0</source>
        <translation>Late: 0</translation>
    </message>
    <message>
        <source>Rejestry WORD (16-bit)</source>
        <translation>WORD registers (16-bit)</translation>
    </message>
    <message>
        <source>Adres</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Wartość (WORD)</source>
        <translation>Value (WORD)</translation>
    </message>
    <message>
        <source>Zapis (0x06)</source>
        <translation>Write (0x06)</translation>
    </message>
    <message>
        <source>Odczyt (0x03)</source>
        <translation>Read (0x03)</translation>
    </message>
    <message>
        <source>REAL (jednostki)</source>
        <translation>REAL (units)</translation>
    </message>
    <message>
        <source>DINT (impulsy)</source>
        <translation>DINT (pulses)</translation>
    </message>
    <message>
        <source>Określa typ danych dla rejestrów sterujących osiami</source>
        <translation>Sets the data type of the axis control registers</translation>
    </message>
    <message>
        <source>Sterowanie programem w sterowniku</source>
        <translation>Control of the program in the controller</translation>
    </message>
    <message>
        <source>Tryb sterowania POZYCJĄ/PRĘDKOŚCIĄ napędów przez Modbus</source>
        <translation>How Modbus controls the drives&apos; POSITION/VELOCITY</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Odczytaj</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Axis (M)</source>
        <translation>Axis (M)</translation>
    </message>
    <message>
        <source>Wyzwala ruch wybranych napedów dla trybu sterowania &quot;TRIGGER&quot;</source>
        <translation>Starts the motion of the chosen drives in &quot;TRIGGER&quot; control mode</translation>
    </message>
    <message>
        <source>Rejestry statusowe napędów</source>
        <translation>Drive status registers</translation>
    </message>
    <message>
        <source>Rejestry DINT/REAL (32-bit)</source>
        <translation>DINT/REAL registers (32-bit)</translation>
    </message>
    <message>
        <source>Wartość (REAL/ DINT)</source>
        <translation>Value (REAL/ DINT)</translation>
    </message>
    <message>
        <source>Zapis (0x10)</source>
        <translation>Write (0x10)</translation>
    </message>
    <message>
        <source>Pozycja aktualna (POS) i prędkość aktualna (VEL)</source>
        <translation>Actual position (POS) and actual velocity (VEL)</translation>
    </message>
    <message>
        <source>Parametry ruchu (ACC - przyspieszenie, DEC - zwolenienie, VMAX - prędkość maks. dla pozycji)</source>
        <translation>Motion parameters (ACC - acceleration, DEC - deceleration, VMAX - maximum velocity for positioning)</translation>
    </message>
    <message>
        <source>Wartości sterujące (HOME - bazowanie, VEL - prędkość zadana, POS- pozycja zadana)</source>
        <translation>Control values (HOME - homing, VEL - set velocity, POS - set position)</translation>
    </message>
    <message>
        <source>Dla trybu sterowania (rejestr 1004 AXIS_CTRL_MODE) = DIRECT ruch następuje zaraz po zapisie</source>
        <translation>With control mode (register 1004 AXIS_CTRL_MODE) = DIRECT the motion starts right after the write</translation>
    </message>
    <message>
        <source>Odczyt wartości z enkoderów (IMP - impulsy, XPOS - impulsy przeliczone na obroty napędu)</source>
        <translation>Encoder values (IMP - pulses, XPOS - pulses converted to drive revolutions)</translation>
    </message>
    <message>
        <source>Rejestry uzytkownika</source>
        <translation>User registers</translation>
    </message>
    <message>
        <source>Adres (0..2000)</source>
        <translation>Address (0..2000)</translation>
    </message>
    <message>
        <source>Typ wartości</source>
        <translation>Value type</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>WORD (16-bit)</source>
        <translation>WORD (16-bit)</translation>
    </message>
    <message>
        <source>DINT (32-bit)</source>
        <translation>DINT (32-bit)</translation>
    </message>
    <message>
        <source>REAL (32-bit)</source>
        <translation>REAL (32-bit)</translation>
    </message>
    <message>
        <source>Odpowiedź</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>Funkcja</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>Dane [hex]</source>
        <translation>Data [hex]</translation>
    </message>
    <message>
        <source>Status odpowiedzi</source>
        <translation>Answer status</translation>
    </message>
    <message>
        <source>Podgląd TX</source>
        <translation>Show TX</translation>
    </message>
    <message>
        <source>Podgląd RX</source>
        <translation>Show RX</translation>
    </message>
    <message>
        <source>Wyczysc</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Błąd parametru</source>
        <translation>Parameter error</translation>
    </message>
    <message>
        <source>Za dużo zapytań czeka na wysłanie: sterownik nie odpowiada. Sprawdź połączenie i spróbuj ponownie.</source>
        <translation>Too many requests wait to be sent: the controller does not answer. Check the connection and try again.</translation>
    </message>
    <message>
        <source>Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka</source>
        <translation>Parameter value too large/small or the wrong decimal separator was used</translation>
    </message>
    <message>
        <source>Błąd MODBUS 1 - nieobsługiwana funkcja.</source>
        <translation>MODBUS error 1 - function not supported.</translation>
    </message>
    <message>
        <source>Błąd MODBUS 2 - przekroczony adres rejestrów.</source>
        <translation>MODBUS error 2 - register address out of range.</translation>
    </message>
    <message>
        <source>Błąd MODBUS 3 - przekroczony zakres rejestrów.</source>
        <translation>MODBUS error 3 - register range exceeded.</translation>
    </message>
    <message>
        <source>Błąd MODBUS 4 - przekroczona wartość.</source>
        <translation>MODBUS error 4 - value exceeded.</translation>
    </message>
    <message>
        <source>Błąd MODBUS %1 - kod wyjątku nieznany.</source>
        <translation>MODBUS error %1 - unknown exception code.</translation>
    </message>
    <message>
        <source>Błąd odczytu danych. Spróbuj ponownie.</source>
        <translation>Data read error. Try again.</translation>
    </message>
    <message>
        <source>Brak odpowiedzi. Sprawdź połączenie, prędkość i adres slave.</source>
        <translation>No answer. Check the connection, the baud rate and the slave address.</translation>
    </message>
    <message>
        <source>Nie wysłano: brak połączenia. Połącz się z konwerterem (Połączenie → Połącz).</source>
        <translation>Not sent: not connected. Connect to the converter (Connection → Connect).</translation>
    </message>
    <message>
        <source>  (spóźniona odpowiedź - pominięta)</source>
        <translation>  (late answer - set aside)</translation>
    </message>
    <message>
        <source>Połączony</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Połaczony</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Brak urządzenia. Podłącz konwerter USB-RS485 albo wpisz ścieżkę portu w Ustawieniach.</source>
        <translation>No device. Plug in the USB-RS485 converter or type the port path in the Settings.</translation>
    </message>
    <message>
        <source>Brak urządzenia %1. Podłącz konwerter USB-RS485 albo wybierz inny port w Ustawieniach.</source>
        <translation>No device %1. Plug in the USB-RS485 converter or choose another port in the Settings.</translation>
    </message>
    <message>
        <source>Brak urządzenia</source>
        <translation>No device</translation>
    </message>
    <message>
        <source>Nie wybrano prędkości transmisji. Wybierz ją z listy Baudrate w Ustawieniach.</source>
        <translation>No baud rate chosen. Choose one from the Baud rate list in the Settings.</translation>
    </message>
    <message>
        <source>Brak odp.: %1</source>
        <translation>No answer: %1</translation>
    </message>
    <message>
        <source>Spóźnione: %1</source>
        <translation>Late: %1</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku %1. Sprawdź prawa zapisu do folderu.</source>
        <translation>File %1 cannot be written. Check the write permission of its folder.</translation>
    </message>
    <message>
        <source>Obce: 0</source>
        <translation>Foreign: 0</translation>
    </message>
    <message>
        <source>Błędne: 0</source>
        <translation>Malformed: 0</translation>
    </message>
    <message>
        <source>Odpowiedzi, które przyszły po czasie oczekiwania; pominięte</source>
        <translation>Answers that came after the time-out; set aside</translation>
    </message>
    <message>
        <source>Odpowiedzi innego slave&apos;a albo na inną funkcję niż zapytanie; pominięte</source>
        <translation>Answers from another slave or for another function than the request; set aside</translation>
    </message>
    <message>
        <source>Odpowiedzi uszkodzone albo niezgodne z zapytaniem (liczba bajtów, echo zapisu); pominięte</source>
        <translation>Answers damaged or not matching the request (byte count, write echo); set aside</translation>
    </message>
    <message>
        <source>Typ danych</source>
        <translation>Data type</translation>
    </message>
    <message>
        <source>Nie wiadomo, jaki typ danych (DATA_TYPE) ma teraz sterownik, więc wartość nie została wysłana: sterownik odczytałby ją inaczej, niż ją wpisano.

Tester odczytuje teraz DATA_TYPE; gdy odczyt się uda, zapisz wartość ponownie.</source>
        <translation>It is not known which data type (DATA_TYPE) the controller is in now, so the value was not sent: the controller could read it as another number than the one typed.

The tester is reading DATA_TYPE now; when the read succeeds, write the value again.</translation>
    </message>
    <message>
        <source>nieznany</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Na liście DATA_TYPE wybrano &quot;%1&quot;, a sterownik ma DATA_TYPE = %2 (&quot;%3&quot;): wysłana wartość oznaczałaby dla niego coś innego, więc nie została wysłana.

Wybierz &quot;%3&quot; na liście DATA_TYPE albo zapisz do sterownika DATA_TYPE &quot;%1&quot; (&quot;Zapisz&quot; w wierszu DATA_TYPE).</source>
        <translation>The DATA_TYPE list says &quot;%1&quot;, but the controller has DATA_TYPE = %2 (&quot;%3&quot;): the value would mean something else to it, so it was not sent.

Choose &quot;%3&quot; in the DATA_TYPE list, or write DATA_TYPE &quot;%1&quot; to the controller (&quot;Zapisz&quot; in the DATA_TYPE row).</translation>
    </message>
    <message>
        <source>  (obca odpowiedź: inny slave lub inna funkcja - pominięta)</source>
        <translation>  (foreign answer: another slave or another function - set aside)</translation>
    </message>
    <message>
        <source>  (błędna odpowiedź: uszkodzona lub niezgodna z zapytaniem - pominięta)</source>
        <translation>  (malformed answer: damaged or not matching the request - set aside)</translation>
    </message>
    <message>
        <source>Obce: %1</source>
        <translation>Foreign: %1</translation>
    </message>
    <message>
        <source>Błędne: %1</source>
        <translation>Malformed: %1</translation>
    </message>
    <message>
        <source>Ten rejestr przyjmuje tylko liczby całkowite, a %1 ma część ułamkową. Wpisz liczbę całkowitą.</source>
        <translation>This register takes whole numbers only, and %1 has a fraction. Type a whole number.</translation>
    </message>
</context>
</TS>
