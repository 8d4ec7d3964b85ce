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
    <message>
        <source>Tak</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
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
    <message>
        <source>Program</source>
        <comment>IDS_203</comment>
        <translation>Program</translation>
    </message>
    <message>
        <source>Program w pamięci sterownika różni się od aktualnego.</source>
        <comment>IDS_202</comment>
        <translation>The program in the controller memory differs from the current one.</translation>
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
    <name>FindReplaceDialog</name>
    <message>
        <source>na:</source>
        <translation>with:</translation>
    </message>
    <message>
        <source>Uwzględnij wielkość liter</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Szukaj</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Zamień</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Zamień wszystkie</source>
        <translation>Replace all</translation>
    </message>
    <message>
        <source>Wyszukaj tekst:</source>
        <translation>Find text:</translation>
    </message>
    <message>
        <source>Zamień tekst</source>
        <translation>Replace text</translation>
    </message>
    <message>
        <source>Szukany tekst &apos;&apos;%1&apos;&apos; nie został znaleziony</source>
        <translation>The text &apos;&apos;%1&apos;&apos; was not found</translation>
    </message>
    <message>
        <source>Ok. Ilość zamian: %1</source>
        <translation>OK. Replacements: %1</translation>
    </message>
</context>
<context>
    <name>TFDavOruz</name>
    <message>
        <source>Tworzenie programów ruchu (DAVOruz) ver.:</source>
        <translation>Motion program editor (DAVOruz) ver.:</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Definicje</source>
        <translation>Definitions</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>Offline</translation>
    </message>
    <message>
        <source>Projekt</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Otwórz</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zapisz jako</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Kompiluj</source>
        <translation>Compile</translation>
    </message>
    <message>
        <source>Wyślij do sterownika</source>
        <translation>Send to controller</translation>
    </message>
    <message>
        <source>Numer banku pamięci</source>
        <translation>Memory bank number</translation>
    </message>
    <message>
        <source>Program:</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>Pozycje:</source>
        <translation>Positions:</translation>
    </message>
    <message>
        <source>Tablica pozycji</source>
        <translation>Position table</translation>
    </message>
    <message>
        <source>Panel podpowiedzi</source>
        <translation>Hints panel</translation>
    </message>
    <message>
        <source>Etykiety</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Konsola</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Poprzedni błąd</source>
        <translation>Previous error</translation>
    </message>
    <message>
        <source>Następny błąd</source>
        <translation>Next error</translation>
    </message>
    <message>
        <source>Ukryj</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Nowy</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Wczytaj tablicę pozycji</source>
        <translation>Load position table</translation>
    </message>
    <message>
        <source>Zapisz tablicę pozycji</source>
        <translation>Save position table</translation>
    </message>
    <message>
        <source>Edycja</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Kopiuj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Wytnij</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Wklej</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Cofnij</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Powtórz</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Szukaj</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Zamień</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Szukaj/zamień następne</source>
        <translation>Find/replace next</translation>
    </message>
    <message>
        <source>Dodatki</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Ustaw zakładkę</source>
        <translation>Set bookmark</translation>
    </message>
    <message>
        <source>Skocz do zakładki</source>
        <translation>Go to bookmark</translation>
    </message>
    <message>
        <source>Wytnij linię</source>
        <translation>Cut line</translation>
    </message>
    <message>
        <source>Kopiuj linię</source>
        <translation>Copy line</translation>
    </message>
    <message>
        <source>Wklej linię</source>
        <translation>Paste line</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>Online</translation>
    </message>
    <message>
        <source>Kompilacja: </source>
        <translation>Compilation: </translation>
    </message>
    <message>
        <source>Nie zapisano pliku skompilowanego programu (.kvc) obok programu: sprawdź, czy folder jest zapisywalny.</source>
        <translation>The compiled program file (.kvc) was not written beside the program: check that the folder is writable.</translation>
    </message>
    <message>
        <source>Pokaż</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Zapisz program</source>
        <translation>Save program</translation>
    </message>
    <message>
        <source>Otwórz plik programu</source>
        <translation>Open program file</translation>
    </message>
    <message>
        <source>QTR316 program ruchu (KVC) (*.prg)</source>
        <translation>QTR316 motion program (KVC) (*.prg)</translation>
    </message>
    <message>
        <source>Wkryto zmiany w aktualnym programie, zapisać?</source>
        <translation>The current program has changed. Save it?</translation>
    </message>
    <message>
        <source>// Data: </source>
        <translation>// Date: </translation>
    </message>
    <message>
        <source>// Podpowiedź: Wciśnij prawy przycisk myszy by szybko dodać komendy.</source>
        <translation>// Hint: press the right mouse button to add commands quickly.</translation>
    </message>
    <message>
        <source>// Dodaj definicje wejść/wyjść, zmiennych itd. </source>
        <translation>// Add definitions of inputs/outputs, variables etc. </translation>
    </message>
    <message>
        <source>// np  #IN1 CZUJNIK_A </source>
        <translation>// e.g.  #IN1 SENSOR_A </translation>
    </message>
    <message>
        <source>Plik programu</source>
        <translation>Program file</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku %1. Sprawdź, czy plik istnieje i czy masz prawo go czytać.</source>
        <translation>Cannot read the file %1. Check that it exists and that you may read it.</translation>
    </message>
    <message>
        <source>Nie znaleziono pliku pozycji</source>
        <translation>Position file not found</translation>
    </message>
    <message>
        <source>Konfiguracja</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Wczytać ustawienia dla sterownika?</source>
        <translation>Load the controller settings?</translation>
    </message>
    <message>
        <source>Konfiguracja sterownika</source>
        <translation>Controller configuration</translation>
    </message>
    <message>
        <source>Nie znaleziono pliku konfiguracji sterownika</source>
        <translation>Controller configuration file not found</translation>
    </message>
    <message>
        <source>Otwarto program z </source>
        <translation>Program opened from </translation>
    </message>
    <message>
        <source>Nie zapisano programu w </source>
        <translation>Program not saved in </translation>
    </message>
    <message>
        <source>Zapis programu</source>
        <translation>Saving the program</translation>
    </message>
    <message>
        <source>Nie zapisano programu w %1 (%2). Zmiany są nadal tylko w edytorze: sprawdź, czy folder istnieje i można w nim zapisywać oraz czy na dysku jest miejsce, i zapisz ponownie.</source>
        <translation>The program was not saved in %1 (%2). The changes are still only in the editor: check that the folder exists and is writable and that the disk has room, then save again.</translation>
    </message>
    <message>
        <source>Zapisano program w </source>
        <translation>Program saved in </translation>
    </message>
    <message>
        <source>Nie zapisano tablicy pozycji w %1 (%2). Sprawdź folder i miejsce na dysku i zapisz program ponownie.</source>
        <translation>The position table was not saved in %1 (%2). Check the folder and the disk space and save the program again.</translation>
    </message>
    <message>
        <source>Zapisano do: </source>
        <translation>Saved to: </translation>
    </message>
    <message>
        <source>Plik pozycji (format CSV) (*.csv)</source>
        <translation>Position file (CSV format) (*.csv)</translation>
    </message>
    <message>
        <source>Zapisz pozycje </source>
        <translation>Save positions </translation>
    </message>
    <message>
        <source>Plik pozycji  (format CSV) (*.csv)</source>
        <translation>Position file  (CSV format) (*.csv)</translation>
    </message>
    <message>
        <source>Nie zapisano tablicy pozycji w %1 (%2). Sprawdź folder i miejsce na dysku i zapisz ponownie.</source>
        <translation>The position table was not saved in %1 (%2). Check the folder and the disk space and save again.</translation>
    </message>
    <message>
        <source>Ustawienia edytora</source>
        <translation>Editor settings</translation>
    </message>
    <message>
        <source>Nie zapisano ustawień edytora w %1. Sprawdź, czy folder jest zapisywalny.</source>
        <translation>The editor settings were not saved in %1. Check that the folder is writable.</translation>
    </message>
</context>
<context>
    <name>TFPosPanel</name>
    <message>
        <source>Tablica pozycji napędów</source>
        <translation>Motion positions table</translation>
    </message>
    <message>
        <source>Dodaj </source>
        <translation>Add </translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Wyczyść</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Wstaw zaznaczoną pozycję do programu</source>
        <translation>Insert the selected position into the program</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>(wprowadź &quot;x&quot; gdy dana oś nie ma być użyta)</source>
        <translation>(enter &quot;x&quot; when the axis is not used)</translation>
    </message>
    <message>
        <source>M1..M4 - pozycja absolutna dla funkcji MOVEPTP</source>
        <translation>M1..M4 - absolute position for MOVEPTP</translation>
    </message>
    <message>
        <source>X,Y - środek okręgu dla interpolacji kołowej lub pozycja dla interpol. liniowej</source>
        <translation>X,Y - circle centre for circular interpolation or position for linear interpolation</translation>
    </message>
    <message>
        <source>R - promień okręgu,V- prędkosc dla interpol. liniowej, A - kąt wykonywanego okręgu</source>
        <translation>R - circle radius, V - speed for linear interpolation, A - angle of the circle</translation>
    </message>
    <message>
        <source>Plik pozycji</source>
        <translation>Position file</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku pozycji %1. Sprawdź, czy plik istnieje i czy masz prawo go czytać.</source>
        <translation>Cannot read the position file %1. Check that it exists and that you may read it.</translation>
    </message>
    <message>
        <source>Błąd pliku - nie wczytano wszystkich pozycji.</source>
        <translation>File error - not all positions were loaded.</translation>
    </message>
    <message>
        <source>Linia %1 ma puste pole; wczytano %2 pozycji sprzed niej. Uzupełnij plik i wczytaj go ponownie.</source>
        <translation>Line %1 has an empty field; the %2 positions before it were loaded. Complete the file and load it again.</translation>
    </message>
    <message>
        <source>Plik ma %1 linii, a tablica mieści %2 pozycji: wczytano pierwsze %2.</source>
        <translation>The file has %1 lines and the table holds %2 positions: the first %2 were loaded.</translation>
    </message>
    <message>
        <source>Uwaga</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>Maksymalna ilość pozycji</source>
        <translation>Maximum number of positions</translation>
    </message>
    <message>
        <source>Usuwanie wiersza</source>
        <translation>Deleting a row</translation>
    </message>
    <message>
        <source>Nie wybrano wiersza do usunięcia</source>
        <translation>No row chosen to delete</translation>
    </message>
    <message>
        <source>Usunąć wybraną pozycję?</source>
        <translation>Delete the selected position?</translation>
    </message>
    <message>
        <source>Usunąć wszystkie pozycje?</source>
        <translation>Delete all positions?</translation>
    </message>
    <message>
        <source>Potwierdzenie</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Operacja usunie wszystkie dodane pozycje</source>
        <translation>This deletes all added positions</translation>
    </message>
    <message>
        <source>Błąd wprowadzonej pozycji</source>
        <translation>Position entry error</translation>
    </message>
    <message>
        <source>Niedozwolone znaki lub zastrzeżona nazwa w nazwie pozycji </source>
        <translation>Forbidden characters or a reserved name in the position name </translation>
    </message>
</context>
<context>
    <name>TFormUpload</name>
    <message>
        <source>Programowanie sterownika</source>
        <translation>Programming the controller</translation>
    </message>
    <message>
        <source>Wyślij</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>PROGRAM</source>
        <translation>PROGRAM</translation>
    </message>
    <message>
        <source>Przesłanie programu do sterownika.</source>
        <translation>Send the program to the controller.</translation>
    </message>
    <message>
        <source>POZYCJE</source>
        <translation>POSITIONS</translation>
    </message>
    <message>
        <source>Przesłanie tablicy pozycji do sterownika.</source>
        <translation>Send the position table to the controller.</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nie zapisano ustawień w %1. Sprawdź, czy folder jest zapisywalny.</source>
        <translation>The settings were not saved in %1. Check that the folder is writable.</translation>
    </message>
    <message>
        <source>Połączenie</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Brak połączenia ze sterownikiem.</source>
        <translation>No connection to the controller.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Wrong firmware version. Please update QTR316 firmware.</source>
        <translation>Wrong firmware version. Please update QTR316 firmware.</translation>
    </message>
    <message>
        <source>Program nieskompilowany</source>
        <translation>Program not compiled</translation>
    </message>
    <message>
        <source> &gt;&gt; Wysyłanie programu:</source>
        <translation> &gt;&gt; Sending the program:</translation>
    </message>
    <message>
        <source>Brak pozycji do wysłania</source>
        <translation>No positions to send</translation>
    </message>
    <message>
        <source>&gt;&gt; Wysyłanie pozycji:</source>
        <translation>&gt;&gt; Sending positions:</translation>
    </message>
    <message>
        <source>Brak połączenia ze sterownikiem. Połącz się ponownie i wyślij jeszcze raz.</source>
        <translation>No connection to the controller. Connect again and send once more.</translation>
    </message>
    <message>
        <source>...OK</source>
        <translation>...OK</translation>
    </message>
    <message>
        <source>====== Programowanie zakonczone ======</source>
        <translation>====== Programming finished ======</translation>
    </message>
    <message>
        <source>Błąd sumy kontrolnej. Spróbuj ponownie</source>
        <translation>Checksum error. Try again</translation>
    </message>
    <message>
        <source>Błąd zapisu pamięci. Spróbuj ponownie</source>
        <translation>Memory write error. Try again</translation>
    </message>
    <message>
        <source>Błąd zapisu pozycji w pamięci sterownika (kod 0xFFFD). Spróbuj ponownie</source>
        <translation>Positions could not be written to the controller memory (code 0xFFFD). Try again</translation>
    </message>
    <message>
        <source>Błąd programowania (komunikacja przerwana).</source>
        <translation>Programming error (communication broken).</translation>
    </message>
</context>
</TS>
