<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AxisCalculator</name>
    <message>
        <source>Kalkulator skalowania ruchu</source>
        <translation>Motion scaling calculator</translation>
    </message>
    <message>
        <source>1: Typ ruchu</source>
        <translation>1: Motion type</translation>
    </message>
    <message>
        <source>liniowy</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>obrotowy</source>
        <translation>rotary</translation>
    </message>
    <message>
        <source>2: Jednostki</source>
        <translation>2: Units</translation>
    </message>
    <message>
        <source>3: Typ i parametry napędu</source>
        <translation>3: Drive type and parameters</translation>
    </message>
    <message>
        <source>s. krokowy</source>
        <translation>stepper</translation>
    </message>
    <message>
        <source>serwonapęd</source>
        <translation>servo drive</translation>
    </message>
    <message>
        <source>Skok silnika:</source>
        <translation>Motor step:</translation>
    </message>
    <message>
        <source>4: Przełożenie napędu </source>
        <translation>4: Drive ratio </translation>
    </message>
    <message>
        <source>Określa o ile jednostek zmieni się pozycja napędu, gdy silnik napędowy wykona 1 obrót.</source>
        <translation>How many units the drive&apos;s position changes when the motor turns once.</translation>
    </message>
    <message>
        <source>1 obrót silnika = </source>
        <translation>1 motor rev. = </translation>
    </message>
    <message>
        <source>Przelicznik impulsów / jednostkę:</source>
        <translation>Pulses per unit:</translation>
    </message>
    <message>
        <source>Oblicz przelicznik -&gt;</source>
        <translation>Calculate ratio -&gt;</translation>
    </message>
    <message>
        <source>obroty</source>
        <translation>rev.</translation>
    </message>
    <message>
        <source>stopnie</source>
        <translation>degrees</translation>
    </message>
    <message>
        <source>Impulsów/obrót:</source>
        <translation>Pulses/rev.:</translation>
    </message>
    <message>
        <source>Podział kroku:</source>
        <translation>Step divider:</translation>
    </message>
    <message>
        <source>Błąd parametru</source>
        <translation>Parameter error</translation>
    </message>
    <message>
        <source>„%1” nie jest liczbą impulsów na obrót serwonapędu. Wpisz liczbę całkowitą nie mniejszą niż 0 i oblicz ponownie.</source>
        <translation>&quot;%1&quot; is not a number of servo pulses per revolution. Enter a whole number of at least 0 and calculate again.</translation>
    </message>
</context>
<context>
    <name>CComSerial</name>
    <message>
        <source>Nie wybrano portu. Wybierz port z listy lub wpisz jego nazwę.</source>
        <translation>No port chosen. Choose a port from the list or type its name.</translation>
    </message>
    <message>
        <source>Nie znaleziono portu %1. Sprawdź, czy urządzenie jest podłączone.</source>
        <translation>Port %1 was not found. Check that the device is connected.</translation>
    </message>
    <message>
        <source>Brak dostępu do portu %1. Dodaj użytkownika do grupy dialout (sudo usermod -aG dialout $USER) i zaloguj się ponownie.</source>
        <translation>No access to port %1. Add the user to the dialout group (sudo usermod -aG dialout $USER) and log in again.</translation>
    </message>
    <message>
        <source>Brak dostępu do portu %1. Nadaj użytkownikowi prawo odczytu i zapisu urządzenia i spróbuj ponownie.</source>
        <translation>No access to port %1. Give the user read and write rights to the device and try again.</translation>
    </message>
    <message>
        <source>Port %1 jest zajęty przez inny program. Zamknij go i spróbuj ponownie.</source>
        <translation>Port %1 is held by another program. Close it and try again.</translation>
    </message>
    <message>
        <source>Port %1 nie przyjął ustawień transmisji. Wybierz inną prędkość lub inny port.</source>
        <translation>Port %1 did not accept the transmission settings. Choose another baud rate or another port.</translation>
    </message>
    <message>
        <source>Nie można otworzyć portu %1 (%2). Sprawdź, czy to właściwy port, i spróbuj ponownie.</source>
        <translation>Cannot open port %1 (%2). Check that it is the right port and try again.</translation>
    </message>
    <message>
        <source>nieznany błąd</source>
        <translation>unknown error</translation>
    </message>
</context>
<context>
    <name>ManualPanel</name>
    <message>
        <source> Jednostka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Stan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Prędkość</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pozycja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Enkoder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Wyjście ENABLE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Napęd STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Przesów JOG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Prędkość (rampa)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Acc/Dec. (rampa)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Bazowanie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Prędkość ABS 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Prędkość ABS 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Prędkość REL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pozycja ABS 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pozycja ABS 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Pozycja REL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M1..M4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeruj pozycję</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zeruj pozycje dla wszystkich napędów</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ustaw parametry rampy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sterowanie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zastosuj do napędów:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JOG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sterowanie</source>
        <comment>IDS_179</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie wybrano żadnego napędu do sterowania.</source>
        <comment>IDS_311</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Własna nazwa dla napędu M</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramPage</name>
    <message>
        <source>Tworzenie programów ruchu (DAVoruz)</source>
        <translation>Motion program editor (DAVoruz)</translation>
    </message>
    <message>
        <source>Uruchamianie programu</source>
        <translation>Program start-up</translation>
    </message>
    <message>
        <source>Aktywacja programu ruchu </source>
        <translation>Motion program activation </translation>
    </message>
    <message>
        <source>Nie aktywuj automatycznie programu ruchu</source>
        <translation>Do not activate the motion program automatically</translation>
    </message>
    <message>
        <source>Aktywuj program ruchu po włączeniu zasilania</source>
        <translation>Activate the motion program at power-on</translation>
    </message>
    <message>
        <source>Aktywuj program ruchu wejściem IN8 (stanem wysokim)</source>
        <translation>Activate the motion program by input IN8 (high state)</translation>
    </message>
    <message>
        <source>Aktywuj program z :</source>
        <translation>Activate program from :</translation>
    </message>
    <message>
        <source>Program z pamięci nr:</source>
        <translation>Program from memory no.:</translation>
    </message>
    <message>
        <source>Pozycje z pamięci nr:</source>
        <translation>Positions from memory no.:</translation>
    </message>
    <message>
        <source>Zapisz do sterownika</source>
        <translation>Write to controller</translation>
    </message>
    <message>
        <source>Odczytaj</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Stan programu</source>
        <translation>Program state</translation>
    </message>
    <message>
        <source>Uruchom program</source>
        <translation>Start program</translation>
    </message>
    <message>
        <source>Zakończ program</source>
        <translation>Stop program</translation>
    </message>
    <message>
        <source>Wstrzymaj program</source>
        <translation>Pause program</translation>
    </message>
    <message>
        <source>Programowanie  z pliku</source>
        <translation>Programming  from file</translation>
    </message>
    <message>
        <source>Otwórz plik</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Otwórz plik (skompilowany)</source>
        <translation>Open file (compiled)</translation>
    </message>
    <message>
        <source>Programuj</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Wyślij do sterownika</source>
        <translation>Send to controller</translation>
    </message>
    <message>
        <source>Nie wybrano trybu aktywacji programu albo banku programu lub pozycji. Wybierz je (albo odczytaj ustawienia ze sterownika) i spróbuj ponownie. Nic nie zostało wysłane.</source>
        <translation>No program activation mode, program bank or position bank is chosen. Choose them (or read the settings from the controller) and try again. Nothing was sent.</translation>
    </message>
    <message>
        <source>Uruchomienie programu.</source>
        <comment>IDS_58</comment>
        <translation>Program start.</translation>
    </message>
    <message>
        <source>Program uruchamiany tylko za pomocą wejścia IN8. Zmień ustawienia uruchamiania programu by aktywować go z poziomu aplikacji. 
(Zakładka program-&gt;Aktywacja programu ruchu.).</source>
        <comment>IDS_57</comment>
        <translation>The program is started only by input IN8. Change the program start-up settings to activate it from the application. 
(Tab program-&gt;Motion program activation.).</translation>
    </message>
    <message>
        <source>Otwórz plik programu</source>
        <translation>Open program file</translation>
    </message>
    <message>
        <source>Compiled program (KVC) (*.kvc)</source>
        <translation>Compiled program (KVC) (*.kvc)</translation>
    </message>
    <message>
        <source>Plik programu</source>
        <comment>IDS_420</comment>
        <translation>Program file</translation>
    </message>
    <message>
        <source>Nie mozna otworzyc pliku</source>
        <comment>IDS_419</comment>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>To nie jest cały plik skompilowanego programu: ma %1 bajtów zamiast %2. Skompiluj program ponownie i otwórz nowy plik.</source>
        <translation>This is not a whole compiled-program file: it has %1 bytes instead of %2. Compile the program again and open the new file.</translation>
    </message>
    <message>
        <source>Brak linii programu lub program przekracza maksymalny rozmiar.</source>
        <comment>IDS_424</comment>
        <translation>No program lines, or the program exceeds the maximum size.</translation>
    </message>
    <message>
        <source>Plik podaje %1 pozycji, a sterownik przyjmuje najwyżej %2: plik jest uszkodzony. Skompiluj program ponownie.</source>
        <translation>The file gives %1 positions, but the controller takes at most %2: the file is damaged. Compile the program again.</translation>
    </message>
    <message>
        <source>Plik %1 nie został wczytany: %2</source>
        <translation>File %1 was not loaded: %2</translation>
    </message>
    <message>
        <source>Program wczytany (ilość linii: </source>
        <comment>IDS_421</comment>
        <translation>Program loaded (lines: </translation>
    </message>
    <message>
        <source> Ilość pozycji: </source>
        <comment>IDS_422</comment>
        <translation> Positions: </translation>
    </message>
    <message>
        <source>Nie otwarto pliku programu.</source>
        <translation>No program file is open.</translation>
    </message>
    <message>
        <source>Plik %1 nie zawiera instrukcji programu (ilość linii: 0): nie ma czego wysłać do sterownika.</source>
        <translation>File %1 holds no program instructions (lines: 0): there is nothing to send to the controller.</translation>
    </message>
    <message>
        <source>Plik %1: %2 instrukcji, %3 pozycji, suma kontrolna 0x%4.</source>
        <translation>File %1: %2 instructions, %3 positions, checksum 0x%4.</translation>
    </message>
    <message>
        <source>Nie otwarto pliku programu: otwórz plik skompilowanego programu (*.kvc), potem wyślij go do sterownika.</source>
        <translation>No program file is open: open a compiled-program file (*.kvc), then send it to the controller.</translation>
    </message>
    <message>
        <source>Wysyłanie programu do sterownika nie jest jeszcze dostępne w tej wersji programu. Nic nie zostało wysłane.</source>
        <translation>Sending a program to the controller is not available yet in this version. Nothing was sent.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Błąd parametru</source>
        <translation>Parameter error</translation>
    </message>
    <message>
        <source>Zbyt duża/mała wartosc parametru lub użyto niewłasciwego znaku przecinka</source>
        <translation>Parameter value too large/small or wrong decimal separator used</translation>
    </message>
</context>
<context>
    <name>TFAxisConfig</name>
    <message>
        <source>Konfigurator napędu</source>
        <translation>Driver configurator</translation>
    </message>
    <message>
        <source>Bazowanie napędu</source>
        <translation>Drive homing</translation>
    </message>
    <message>
        <source>Tryb bazowania:</source>
        <translation>Homing mode:</translation>
    </message>
    <message>
        <source>Wejście czujnika KL:</source>
        <translation>KL sensor input:</translation>
    </message>
    <message>
        <source>Ogranicz pozycję czujnikiem KL (ruch w stronę -)</source>
        <translation>Limit position by the KL sensor (motion towards -)</translation>
    </message>
    <message>
        <source>Wejście czujnika KR: </source>
        <translation>KR sensor input: </translation>
    </message>
    <message>
        <source>Ogranicz pozycję czujnikiem KR  (ruch w stronę +)</source>
        <translation>Limit position by the KR sensor  (motion towards +)</translation>
    </message>
    <message>
        <source>Enkodera i kontrola pozycji</source>
        <translation>Encoder and position control</translation>
    </message>
    <message>
        <source>Kontrola pozycji przez enkoder:</source>
        <translation>Position control by encoder:</translation>
    </message>
    <message>
        <source>Rozdzielczość enkodera:</source>
        <translation>Encoder resolution:</translation>
    </message>
    <message>
        <source>UWAGA: Należy uwzględnić kwadraturę enkodera (rozdzielczość enkodera x 4)</source>
        <translation>NOTE: Include the encoder quadrature (encoder resolution x 4)</translation>
    </message>
    <message>
        <source>Offset wartości enkodera:</source>
        <translation>Encoder value offset:</translation>
    </message>
    <message>
        <source>Współczynnik korekcji pozycji KP:</source>
        <translation>Position correction factor KP:</translation>
    </message>
    <message>
        <source>Prędkość korekcji pozycji (%)</source>
        <translation>Position correction speed (%)</translation>
    </message>
    <message>
        <source>Enkoder i kontrola błędów</source>
        <translation>Encoder and error control</translation>
    </message>
    <message>
        <source>Reakcja sterownika na zablokowanie napędu</source>
        <translation>Controller reaction to a blocked drive</translation>
    </message>
    <message>
        <source>Czas zablokowania napędu (ms) do błędu</source>
        <translation>Blocked drive time (ms) before error</translation>
    </message>
    <message>
        <source>Podpowiedź:</source>
        <translation>Hint:</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Wartość parametru %1 („%2”) ma %3 znaków, a parametr mieści najwyżej %4. Nic nie zostało zapisane: skróć wartość (np. zaokrąglij przelicznik) i zatwierdź ponownie.</source>
        <translation>The value of parameter %1 (&quot;%2&quot;) has %3 characters, but the parameter holds at most %4. Nothing was written: shorten the value (e.g. round the ratio) and confirm again.</translation>
    </message>
    <message>
        <source>Tryb HOME0: Dojazd do wykrycia sygnału z czujnika i zatrzymanie.</source>
        <translation>Mode HOME0: Move until the sensor signal is detected, then stop.</translation>
    </message>
    <message>
        <source>Tryb HOME1: Dojazd do wykrycia sygnału z czujnika i wolny odjazd (powrót) do zaniku sygnału z czujnika.</source>
        <translation>Mode HOME1: Move until the sensor signal is detected, then slowly back off until the signal disappears.</translation>
    </message>
    <message>
        <source>Tryb HOME2: Dojazd do wykrycia sygnału z czujnika i wolny przejazd do zaniku sygnału z czujnika.</source>
        <translation>Mode HOME2: Move until the sensor signal is detected, then slowly move on until the signal disappears.</translation>
    </message>
    <message>
        <source>Tryb HOME3: Dojazd do mechanicznego zatrzymania i powrót do wykrycia sygnału z kanału C enkodera. Wymagany enkoder.</source>
        <translation>Mode HOME3: Move to the mechanical stop, then back until the encoder&apos;s C channel is detected. Encoder required.</translation>
    </message>
    <message>
        <source>Tryb HOME4: Dojazd do sygnału z czujnika krańcowego, odjazd (pwrót) do wykrycia sygnału z kanału C enkodera. Wymagany enkoder.</source>
        <translation>Mode HOME4: Move to the limit switch signal, then back until the encoder&apos;s C channel is detected. Encoder required.</translation>
    </message>
    <message>
        <source>Parametr %1 nie przyjmie wartości „%2”. Nic nie zostało zapisane: popraw ją i zatwierdź ponownie.</source>
        <translation>Parameter %1 does not take the value &quot;%2&quot;. Nothing was written: correct it and confirm again.</translation>
    </message>
</context>
<context>
    <name>TFEditName</name>
    <message>
        <source>Edycja nazwy osi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">OK</translation>
    </message>
</context>
<context>
    <name>TFInfo</name>
    <message>
        <source>O programie</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ZAR316-EV wersja: </source>
        <comment>IDS_3</comment>
        <translation>ZAR316-EV version: </translation>
    </message>
    <message>
        <source>Oprogramowanie ZAR316-EV słuzy do konfiguracji oraz programowania 4-osiowego kontrolera ruchu QTR316 dedykowanego do kontroli napędów krokowych i serwo w trybie KROK-KIERUNEK.</source>
        <comment>IDS_4</comment>
        <translation>The ZAR316-EV software configures and programs the QTR316 4-axis motion controller for stepper and servo drives in STEP-DIRECTION mode.</translation>
    </message>
    <message>
        <source>Najnowsze wersje oprogramowania znajdują się na stronie %1</source>
        <comment>IDS_1</comment>
        <translation>The latest versions of the software are available at %1</translation>
    </message>
</context>
<context>
    <name>TFJog</name>
    <message>
        <source>JOG </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prędkość ruchu (% prędkości docelowej)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFMain</name>
    <message>
        <source>Brak połączenia</source>
        <comment>IDS_124</comment>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Podgląd I/O</source>
        <translation>I/O preview</translation>
    </message>
    <message>
        <source>Pozycja XY</source>
        <translation>XY position</translation>
    </message>
    <message>
        <source>STOP </source>
        <translation>STOP </translation>
    </message>
    <message>
        <source>Sterowanie manualne</source>
        <translation>Manual control</translation>
    </message>
    <message>
        <source>Konfiguracja</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Program ruchu</source>
        <translation>Motion program</translation>
    </message>
    <message>
        <source>Rejestry użytkownika</source>
        <translation>User registers</translation>
    </message>
    <message>
        <source>Napędy / IO</source>
        <translation>Drives / IO</translation>
    </message>
    <message>
        <source>Komunikacja</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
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
        <source>Wyślij do urządzenia</source>
        <translation>Send to device</translation>
    </message>
    <message>
        <source>Odczytaj z urządzenia</source>
        <translation>Read from device</translation>
    </message>
    <message>
        <source>Przywróć ustawienia domyślne</source>
        <translation>Restore default settings</translation>
    </message>
    <message>
        <source>Zapisz konfiguracje do pliku</source>
        <translation>Save configuration to file</translation>
    </message>
    <message>
        <source>Odczytaj konfigurację z pliku</source>
        <translation>Read configuration from file</translation>
    </message>
    <message>
        <source>Dodatki</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Podgląd  I/O</source>
        <translation>I/O preview</translation>
    </message>
    <message>
        <source>Podgląd pozycji X/Y</source>
        <translation>X/Y position preview</translation>
    </message>
    <message>
        <source>Sterowanie manualne (JOG)</source>
        <translation>Manual control (JOG)</translation>
    </message>
    <message>
        <source>Opis złącz QTR316</source>
        <translation>QTR316 connectors</translation>
    </message>
    <message>
        <source>Opcje</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Ustawienia programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Wersja firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urządzenie posiada starszę wersję oprogramowania (firmware).
Konieczna jest aktualizacja oprogramowania urządzenia by poprawnie współpracowało z tą wersją programu PC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ustawienia odczytane ze sterownika.</source>
        <comment>IDS_200</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odczyt ustawień</source>
        <comment>IDS_201</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ustawienia zapisane w sterowniku.</source>
        <comment>IDS_191</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapis ustawień</source>
        <comment>IDS_192</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zapisano ustawienia uruchamiania programu.</source>
        <comment>IDS_197</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Przywrócono ustawienia fabryczne.</source>
        <comment>IDS_194</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączono z </source>
        <comment>IDS_168</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ustawienia odczytane ze sterownika</source>
        <comment>IDS_199</comment>
        <translation>Settings read from the controller</translation>
    </message>
    <message>
        <source>Odczyt ustawień przerwany: sterownik przysłał niepełną lub nieoczekiwaną odpowiedź. Odczytaj ustawienia ponownie.</source>
        <translation>Settings read interrupted: the controller sent an incomplete or unexpected reply. Read the settings again.</translation>
    </message>
    <message>
        <source>Zapis ustawień przerwany: sterownik przysłał nieoczekiwaną odpowiedź, ustawienia w sterowniku mogą być niekompletne. Odczytaj je i zapisz ponownie.</source>
        <translation>Settings write interrupted: the controller sent an unexpected reply; the controller&apos;s settings may be incomplete. Read them and write them again.</translation>
    </message>
    <message>
        <source>Ustawienia nie zostały odczytane ze sterownika. Odczytaj je najpierw, potem zapisz.</source>
        <translation>The settings were not read from the controller. Read them first, then write.</translation>
    </message>
    <message>
        <source>Trwa wymiana ustawień ze sterownikiem. Poczekaj na jej koniec i spróbuj ponownie.</source>
        <translation>Settings are being exchanged with the controller. Wait until it ends and try again.</translation>
    </message>
    <message>
        <source>Połączenie utracone w trakcie odczytu ustawień. Po połączeniu odczytaj je ponownie.</source>
        <translation>The connection was lost while reading the settings. Read them again once connected.</translation>
    </message>
    <message>
        <source>Połączenie utracone w trakcie zapisu ustawień: ustawienia w sterowniku mogą być niekompletne. Po połączeniu odczytaj je i zapisz ponownie.</source>
        <translation>The connection was lost while writing the settings: the controller&apos;s settings may be incomplete. Once connected, read them and write them again.</translation>
    </message>
    <message>
        <source>Nie odczytano ustawień ze sterownika: sterownik nie odpowiada. Sprawdź połączenie i odczytaj ustawienia ponownie.</source>
        <translation>The settings were not read from the controller: it does not answer. Check the connection and read the settings again.</translation>
    </message>
    <message>
        <source>Zapis ustawień nie został dokończony: sterownik nie odpowiada, ustawienia w sterowniku mogą być niekompletne. Sprawdź połączenie i zapisz je ponownie.</source>
        <translation>The settings write was not finished: the controller does not answer, and its settings may be incomplete. Check the connection and write them again.</translation>
    </message>
    <message>
        <source>Sterownik nie odpowiedział na polecenie: %1. Sprawdź połączenie i spróbuj ponownie.</source>
        <translation>The controller did not answer the command: %1. Check the connection and try again.</translation>
    </message>
    <message>
        <source>Brak potwierdzenia polecenia: %1. Mogło zostać wykonane: sprawdź położenie osi, zanim je powtórzysz.</source>
        <translation>The command was not confirmed: %1. It may have been carried out: check where the axes are before you repeat it.</translation>
    </message>
    <message>
        <source>Polecenie nie zostało wysłane: sterownik nie potwierdził jeszcze polecenia STOP.</source>
        <translation>The command was not sent: the controller has not yet confirmed the STOP.</translation>
    </message>
    <message>
        <source>Brak połączenia ze sterownikiem: polecenie nie zostało wysłane. Połącz się i spróbuj ponownie.</source>
        <translation>No connection to the controller: the command was not sent. Connect and try again.</translation>
    </message>
    <message>
        <source>UWAGA: sterownik nie potwierdził polecenia STOP!</source>
        <translation>WARNING: the controller has not confirmed the STOP!</translation>
    </message>
    <message>
        <source>STOP niepotwierdzony! </source>
        <translation>STOP not confirmed! </translation>
    </message>
</context>
<context>
    <name>TFSettings</name>
    <message>
        <source>Ustawienia programu</source>
        <translation>Program settings</translation>
    </message>
    <message>
        <source>Wyświetlanie</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Ilość miejsc dziesiętnych wyświetlanych wartości:</source>
        <translation>Decimal places of displayed values:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFormCom</name>
    <message>
        <source>Ustawienia połączenia </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typ połączenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączenie COM </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port PC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baudrate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyszukaj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wersja firmware:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wersja hardware:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połącz</source>
        <translation type="unfinished">Connect</translation>
    </message>
    <message>
        <source>Rozłącz</source>
        <translation type="unfinished">Disconnect</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wyszukiwanie portu</source>
        <comment>IDS_9</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port zamknięty</source>
        <comment>IDS_4</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port otwarty</source>
        <comment>IDS_5</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rozłączony</source>
        <comment>IDS_6</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Połączony</source>
        <comment>IDS_7</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nie znaleziono urządzenia</source>
        <comment>IDS_8</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sterownik wirtualny (w programie)</source>
        <translation>Virtual controller (in the program)</translation>
    </message>
</context>
<context>
    <name>UserRegisterPage</name>
    <message>
        <source> Podgląd i edycja wybranych rejestrów pamięci użytkownika (0...1999)</source>
        <translation> View and edit chosen user memory registers (0...1999)</translation>
    </message>
    <message>
        <source>Nazwa własna</source>
        <translation>Own name</translation>
    </message>
    <message>
        <source>Adres (0...1999)</source>
        <translation>Address (0...1999)</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Aktualna wartość</source>
        <translation>Current value</translation>
    </message>
    <message>
        <source>Nowa wartość</source>
        <translation>New value</translation>
    </message>
    <message>
        <source>&lt;- Ustaw</source>
        <translation>&lt;- Set</translation>
    </message>
    <message>
        <source>Pamięć nieulotna (adresy 1000...1999)</source>
        <translation>Non-volatile memory (addresses 1000...1999)</translation>
    </message>
    <message>
        <source>DINT i REAL zajmują dwa rejestry (adres n i n+1), więc najwyższy adres dla nich to 1998.</source>
        <translation>DINT and REAL take two registers (address n and n+1), so their highest address is 1998.</translation>
    </message>
    <message>
        <source>Odczytaj</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Resetuj</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Rejestry użytkownika</source>
        <translation>User registers</translation>
    </message>
    <message>
        <source>Wiersz %1: „%2” nie jest adresem rejestru dla typu %3. Wpisz adres 0...1999 (DINT i REAL: 0...1998, bo zajmują dwa rejestry) i naciśnij „&lt;- Ustaw” ponownie. Nic nie zostało wysłane.</source>
        <translation>Row %1: &quot;%2&quot; is not a register address for type %3. Enter an address 0...1999 (DINT and REAL: 0...1998, as they take two registers) and press &quot;&lt;- Set&quot; again. Nothing was sent.</translation>
    </message>
    <message>
        <source>liczba całkowita 0...65535</source>
        <translation>whole number 0...65535</translation>
    </message>
    <message>
        <source>liczba całkowita -32768...32767</source>
        <translation>whole number -32768...32767</translation>
    </message>
    <message>
        <source>liczba całkowita -2147483648...2147483647</source>
        <translation>whole number -2147483648...2147483647</translation>
    </message>
    <message>
        <source>liczba rzeczywista</source>
        <translation>real number</translation>
    </message>
    <message>
        <source>Wiersz %1: „%2” nie jest wartością typu %3 (%4). Popraw ją i naciśnij „&lt;- Ustaw” ponownie. Nic nie zostało wysłane.</source>
        <translation>Row %1: &quot;%2&quot; is not a value of type %3 (%4). Correct it and press &quot;&lt;- Set&quot; again. Nothing was sent.</translation>
    </message>
    <message>
        <source>Pamięć nieulotna</source>
        <translation>Non-volatile memory</translation>
    </message>
    <message>
        <source>Wyzerować rejestry 1000...1999 w sterowniku i w jego pamięci nieulotnej? Zapisanych tam wartości nie da się potem odczytać.</source>
        <translation>Clear registers 1000...1999 in the controller and in its non-volatile memory? The values saved there cannot be read back afterwards.</translation>
    </message>
</context>
</TS>
