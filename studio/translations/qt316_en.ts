<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
    <name>TFDevSignals</name>
    <message>
        <source>QTR316 connectors</source>
        <translation>QTR316 connectors</translation>
    </message>
    <message>
        <source>X1: wejścia IN1–IN10</source>
        <translation>X1: inputs IN1–IN10</translation>
    </message>
    <message>
        <source>X2: wejścia IN11–IN20</source>
        <translation>X2: inputs IN11–IN20</translation>
    </message>
    <message>
        <source>X3: wyjścia OUT1–OUT8</source>
        <translation>X3: outputs OUT1–OUT8</translation>
    </message>
    <message>
        <source>X4: zasilanie 24 V DC</source>
        <translation>X4: power 24 V DC</translation>
    </message>
    <message>
        <source>X5: wejścia analogowe</source>
        <translation>X5: analog inputs</translation>
    </message>
    <message>
        <source>X%1: napęd M%2</source>
        <translation>X%1: drive M%2</translation>
    </message>
    <message>
        <source>COM0 RS232 (DB9)</source>
        <translation>COM0 RS232 (DB9)</translation>
    </message>
    <message>
        <source>COM1 RS485</source>
        <translation>COM1 RS485</translation>
    </message>
    <message>
        <source>QTR316: złącza i sygnały</source>
        <translation>QTR316: connectors and signals</translation>
    </message>
    <message>
        <source>Wejścia i wyjścia cyfrowe 24 V DC. Wyjścia napędów (CLK, DIR, EN) sterują wejściami sterowników silników krokowych i serwonapędów. Moduł QTX-IO16 dodaje wejścia IN21–IN28 i wyjścia OUT9–OUT16.</source>
        <translation>Digital inputs and outputs 24 V DC. The drive outputs (CLK, DIR, EN) drive the inputs of stepper motor drivers and servo drives. The QTX-IO16 module adds inputs IN21–IN28 and outputs OUT9–OUT16.</translation>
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
        <source>Stan programu</source>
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
    <name>TFPreview</name>
    <message>
        <source>Wejścia cyfrowe</source>
        <translation>Digital inputs</translation>
    </message>
    <message>
        <source>Wyjścia cyfrowe</source>
        <translation>Digital outputs</translation>
    </message>
    <message>
        <source>Zasilanie</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Wejścia analogowe</source>
        <translation>Analog inputs</translation>
    </message>
    <message>
        <source>Napęd M%1</source>
        <translation>Drive M%1</translation>
    </message>
    <message>
        <source>Podgląd i symulacja wejść/wyjść</source>
        <translation>Preview and simulate inputs/outputs</translation>
    </message>
    <message>
        <source>Pokaż moduł rozszerzeń QTX-IO16</source>
        <translation>Show the QTX-IO16 extension module</translation>
    </message>
    <message>
        <source>Symuluj wejście IN%1</source>
        <translation>Simulate input IN%1</translation>
    </message>
    <message>
        <source>Sterownik symuluje tylko wejścia IN1 do IN16</source>
        <translation>The controller simulates inputs IN1 to IN16 only</translation>
    </message>
    <message>
        <source>Wymuś wyjście OUT%1</source>
        <translation>Force output OUT%1</translation>
    </message>
    <message>
        <source>Brak połączenia ze sterownikiem: lampki i wartości pokazują ostatni odczyt.</source>
        <translation>No connection to the controller: lamps and values show the last reading.</translation>
    </message>
    <message>
        <source>Wymuszenie wyjścia nie zostało wysłane: brak połączenia. Połącz się i kliknij ponownie.</source>
        <translation>The output was not forced: no connection. Connect and click again.</translation>
    </message>
    <message>
        <source>Symulacja wejścia nie została wysłana: brak połączenia. Połącz się i kliknij ponownie.</source>
        <translation>The input simulation was not sent: no connection. Connect and click again.</translation>
    </message>
    <message>
        <source>Sterownik nie potwierdził symulacji wejść. Sprawdź lampki wejść i kliknij ponownie.</source>
        <translation>The controller did not confirm the input simulation. Check the input lamps and click again.</translation>
    </message>
    <message>
        <source>Sterownik nie potwierdził wymuszenia wyjść. Sprawdź lampki wyjść i kliknij ponownie.</source>
        <translation>The controller did not confirm the forced outputs. Check the output lamps and click again.</translation>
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
    <name>TFVisualisation</name>
    <message>
        <source>Wizualizacja osi X/Y (napędy M1/M2)</source>
        <translation>Visualisation axis X/Y (drivers M1/M2)</translation>
    </message>
    <message>
        <source>Siatka</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Skala</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Offset X</source>
        <translation>Offset X</translation>
    </message>
    <message>
        <source>Offset Y</source>
        <translation>Offset Y</translation>
    </message>
    <message>
        <source>Dodaj współrzędną</source>
        <translation>Add coordinate</translation>
    </message>
    <message>
        <source>Pokaż pozycję</source>
        <translation>Show position</translation>
    </message>
    <message>
        <source>Czysc</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Zapisz obraz (PNG)...</source>
        <translation>Save image (PNG)...</translation>
    </message>
    <message>
        <source>Zapisz ścieżkę (CSV)...</source>
        <translation>Save path (CSV)...</translation>
    </message>
    <message>
        <source>Pikseli na jednostkę osi</source>
        <translation>Pixels per axis unit</translation>
    </message>
    <message>
        <source>Brak połączenia</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Pozycja osi nie jest znana: brak połączenia ze sterownikiem. Połącz się, by rysować dalej.</source>
        <translation>The axis position is not known: no connection to the controller. Connect to go on drawing.</translation>
    </message>
    <message>
        <source>Błędne ustawienia siatki</source>
        <translation>Wrong grid settings</translation>
    </message>
    <message>
        <source>Pole zaznaczone na czerwono nie zawiera liczby. Popraw je, by rysować dalej.</source>
        <translation>The box marked red holds no number. Correct it to go on drawing.</translation>
    </message>
    <message>
        <source>Pozycja aktualna X:</source>
        <translation>Current position X:</translation>
    </message>
    <message>
        <source> Y:</source>
        <translation> Y:</translation>
    </message>
    <message>
        <source>Kursor X:</source>
        <translation>Cursor X:</translation>
    </message>
    <message>
        <source>Zapis obrazu</source>
        <translation>Saving the image</translation>
    </message>
    <message>
        <source>Nie można zapisać obrazu do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, albo wybierz inne miejsce.</source>
        <translation>The image cannot be saved to %1. Check that the folder exists and that you may write to it, or choose another place.</translation>
    </message>
    <message>
        <source>Zapis ścieżki</source>
        <translation>Saving the path</translation>
    </message>
    <message>
        <source>Nie można zapisać ścieżki do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, albo wybierz inne miejsce.</source>
        <translation>The path cannot be saved to %1. Check that the folder exists and that you may write to it, or choose another place.</translation>
    </message>
    <message>
        <source>Zapisz obraz</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Obraz PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Zapisz ścieżkę</source>
        <translation>Save path</translation>
    </message>
    <message>
        <source>Plik CSV (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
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
</TS>
