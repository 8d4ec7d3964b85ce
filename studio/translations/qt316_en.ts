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
    <name>CommPage</name>
    <message>
        <source>Adres slave QTR316:</source>
        <translation>QTR316 slave address:</translation>
    </message>
    <message>
        <source>Port COM0 (RS485)</source>
        <translation>Port COM0 (RS485)</translation>
    </message>
    <message>
        <source>Port COM1 (RS232)</source>
        <translation>Port COM1 (RS232)</translation>
    </message>
    <message>
        <source>Port COM2 (RS485)</source>
        <translation>Port COM2 (RS485)</translation>
    </message>
    <message>
        <source>Baudrate:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>Stop bits:</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>Timeout:</source>
        <translation>Timeout:</translation>
    </message>
    <message>
        <source>Retry:</source>
        <translation>Retries:</translation>
    </message>
</context>
<context>
    <name>ConfigPage</name>
    <message>
        <source>Napędy / IO</source>
        <translation>Drives / IO</translation>
    </message>
    <message>
        <source>Komunikacja</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>Nr</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Parametr</source>
        <comment>IDS_2</comment>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Opis</source>
        <comment>IDS_3</comment>
        <translation>Description</translation>
    </message>
    <message>
        <source>Wartość</source>
        <comment>IDS_4</comment>
        <translation>Value</translation>
    </message>
    <message>
        <source>Napędy</source>
        <comment>IDS_134</comment>
        <translation>Drives</translation>
    </message>
    <message>
        <source>Wejścia IN</source>
        <comment>IDS_135</comment>
        <translation>IN inputs</translation>
    </message>
    <message>
        <source>We. 0-10V</source>
        <comment>IDS_136</comment>
        <translation>0-10V inputs</translation>
    </message>
    <message>
        <source>Kopiuj  do:</source>
        <translation>Copy  to:</translation>
    </message>
    <message>
        <source>Konfigurator </source>
        <translation>Configurator </translation>
    </message>
    <message>
        <source>Odczytaj</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Przywróć fabryczne</source>
        <translation>Restore factory</translation>
    </message>
    <message>
        <source>Porównaj z plikiem</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>Konfiguracja napędów</source>
        <translation>Drive configuration</translation>
    </message>
    <message>
        <source>Konfiguracja wejść-wyjść</source>
        <translation>Input-output configuration</translation>
    </message>
    <message>
        <source>Konfiguracja wejść 0-10V</source>
        <translation>0-10V input configuration</translation>
    </message>
    <message>
        <source>Napęd M</source>
        <translation>Drive M</translation>
    </message>
    <message>
        <source>Wejście: IN</source>
        <translation>Input: IN</translation>
    </message>
    <message>
        <source>Wejście 0-10V: AIN </source>
        <translation>0-10V input: AIN </translation>
    </message>
    <message>
        <source>Wartość parametru</source>
        <translation>Parameter value</translation>
    </message>
    <message>
        <source>Wartość parametru %1 (%2) ma %3 znaków, a parametr mieści najwyżej %4. Wpisz krótszą wartość, na przykład z mniejszą liczbą cyfr po przecinku.</source>
        <translation>The value of parameter %1 (%2) has %3 characters, and the parameter holds at most %4. Enter a shorter value, for example with fewer decimals.</translation>
    </message>
    <message>
        <source>Parametr %1 w grupie %2 ma wartość „%3”, której nie można przyjąć. Popraw ją i spróbuj ponownie; nic nie zostało wysłane ani zapisane.</source>
        <translation>Parameter %1 in group %2 has the value &quot;%3&quot;, which it cannot take. Correct it and try again; nothing was sent or saved.</translation>
    </message>
    <message>
        <source>Parametr %1 w grupie %2 ma wartość „%3”, która nie jest liczbą. Popraw ją i spróbuj ponownie; nic nie zostało wysłane ani zapisane.</source>
        <translation>Parameter %1 in group %2 has the value &quot;%3&quot;, which is not a number. Correct it and try again; nothing was sent or saved.</translation>
    </message>
    <message>
        <source>Zapis ustawień</source>
        <comment>IDS_192</comment>
        <translation>Writing settings</translation>
    </message>
    <message>
        <source>Ustawienia fabryczne</source>
        <comment>IDS_295</comment>
        <translation>Factory settings</translation>
    </message>
    <message>
        <source>Przywrócić do ustawień fabrycznych?</source>
        <comment>IDS_294</comment>
        <translation>Restore the factory settings?</translation>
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
        <source>Zapis do pliku</source>
        <translation>Saving to file</translation>
    </message>
    <message>
        <source>Na stronie nie ma jeszcze ustawień sterownika: odczytaj je ze sterownika („Odczytaj”) lub wczytaj z pliku, potem zapisz plik.</source>
        <translation>The page holds no controller settings yet: read them from the controller (&quot;Read&quot;) or load them from a file, then save the file.</translation>
    </message>
    <message>
        <source>Nie udało się zapisać pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, i spróbuj ponownie.</source>
        <translation>File %1 could not be written. Check that the folder exists and that you may write there, and try again.</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku %1. Sprawdź, czy plik istnieje i czy masz prawo odczytu.</source>
        <translation>File %1 cannot be read. Check that the file exists and that you may read it.</translation>
    </message>
    <message>
        <source>Plik %1 nie jest pełnym plikiem ustawień QTR316: brak klucza %2 w sekcji [%3]. Ustawienia na stronie nie zostały zmienione; wybierz inny plik.</source>
        <translation>File %1 is not a complete QTR316 settings file: key %2 is missing in section [%3]. The settings on the page were not changed; choose another file.</translation>
    </message>
    <message>
        <source>Plik %1 jest uszkodzony: klucz %2 w sekcji [%3] ma wartość „%4”, której sterownik nie przyjmie. Ustawienia na stronie nie zostały zmienione; popraw plik lub wybierz inny.</source>
        <translation>File %1 is damaged: key %2 in section [%3] has the value &quot;%4&quot;, which the controller will not take. The settings on the page were not changed; correct the file or choose another.</translation>
    </message>
    <message>
        <source>Odczyt pliku ustawień</source>
        <translation>Reading settings file</translation>
    </message>
    <message>
        <source>Porównanie ustawień</source>
        <translation>Settings comparison</translation>
    </message>
    <message>
        <source>Nie zapisano pliku %1: popraw wskazaną wartość parametru i zapisz ponownie.</source>
        <translation>File %1 was not saved: correct the parameter value named and save again.</translation>
    </message>
    <message>
        <source>Pokazuje, czym plik ustawień różni się od strony (to zmieniłoby jego wczytanie) i od sterownika, zanim zdecydujesz, czy go wczytać.</source>
        <translation>Shows how the settings file differs from the page (what loading it would change) and from the controller, before you decide whether to load it.</translation>
    </message>
    <message>
        <source>Zmieniono na stronie; sterownik ma jeszcze poprzednią wartość, dopóki nie naciśniesz „Zapisz”.</source>
        <translation>Changed on the page; the controller keeps the previous value until you press &quot;Write&quot;.</translation>
    </message>
    <message>
        <source>Kopiowanie parametrów</source>
        <translation>Copying parameters</translation>
    </message>
    <message>
        <source>Skopiować wszystkie parametry %1 do %2? Wartości %2 na stronie zostaną zastąpione wartościami %1; do sterownika trafią po naciśnięciu „Zapisz”.</source>
        <translation>Copy all parameters of %1 to %2? The values of %2 on the page will be replaced by those of %1; they reach the controller when you press &quot;Write&quot;.</translation>
    </message>
    <message>
        <source>Skopiowano parametry %1 do %2. Zmiany nie są jeszcze zapisane w sterowniku.</source>
        <translation>Parameters of %1 copied to %2. The changes are not written to the controller yet.</translation>
    </message>
    <message>
        <source>Ustawienia odczytane ze sterownika. Zmiany na stronie, których sterownik jeszcze nie ma, zostały zachowane (pogrubione); „Zapisz” je wyśle.</source>
        <translation>Settings read from the controller. Changes on the page that the controller does not have yet were kept (in bold); &quot;Write&quot; will send them.</translation>
    </message>
    <message>
        <source>Zapis ustawień nie został dokończony. %1 Zmiany na stronie zostały zachowane: gdy sterownik znów odpowiada, naciśnij „Zapisz”, aby wysłać całą konfigurację ponownie.</source>
        <translation>Writing the settings was not completed. %1 The changes on the page were kept: when the controller answers again, press &quot;Write&quot; to send the whole configuration again.</translation>
    </message>
    <message>
        <source>wejścia IN1–IN20</source>
        <translation>inputs IN1–IN20</translation>
    </message>
    <message>
        <source>wejścia AIN1–AIN2</source>
        <translation>inputs AIN1–AIN2</translation>
    </message>
    <message>
        <source>komunikacja</source>
        <translation>communication</translation>
    </message>
    <message>
        <source>Do sterownika nie dotarła żadna grupa ustawień.</source>
        <translation>No group of settings reached the controller.</translation>
    </message>
    <message>
        <source>Do sterownika dotarły wszystkie grupy ustawień.</source>
        <translation>All groups of settings reached the controller.</translation>
    </message>
    <message>
        <source>Do sterownika dotarły: %1; nie dotarły: %2.</source>
        <translation>Reached the controller: %1; did not reach it: %2.</translation>
    </message>
    <message>
        <source>Na stronie „Konfiguracja” są zmiany, których sterownik jeszcze nie ma (pogrubione). „%1” je porzuci. Kontynuować? Aby je zachować, wybierz „Anuluj” i naciśnij „Zapisz” lub zapisz je do pliku.</source>
        <translation>The &quot;Configuration&quot; page has changes that the controller does not have yet (in bold). &quot;%1&quot; will discard them. Continue? To keep them, choose &quot;Cancel&quot; and press &quot;Write&quot;, or save them to a file.</translation>
    </message>
    <message>
        <source>Parametr %1 w grupie %2 ma wartość %3 spoza zakresu %4..%5. Popraw ją i spróbuj ponownie; nic nie zostało wysłane ani zapisane.</source>
        <translation>Parameter %1 in group %2 has the value %3, outside the range %4..%5. Correct it and try again; nothing was sent or saved.</translation>
    </message>
    <message>
        <source>Parametr %1 w grupie %2 ma wartość %3, zbyt małą, by sterownik ją przechował: dotarłoby 0. Wpisz 0 albo większą wartość; nic nie zostało wysłane ani zapisane.</source>
        <translation>Parameter %1 in group %2 has the value %3, too small for the controller to hold: it would arrive as 0. Enter 0 or a larger value; nothing was sent or saved.</translation>
    </message>
    <message>
        <source>Na stronie nie ma jeszcze ustawień sterownika: odczytaj je („Odczytaj”) lub wczytaj z pliku, zmień i zapisz.</source>
        <translation>The page holds no controller settings yet: read them (&quot;Read&quot;) or load them from a file, change them and write.</translation>
    </message>
    <message>
        <source>Odczytaj konfigurację z pliku</source>
        <translation>Read configuration from file</translation>
    </message>
    <message numerus="yes">
        <source> i %n innych</source>
        <translation>
            <numerusform> and %n other</numerusform>
            <numerusform> and %n others</numerusform>
        </translation>
    </message>
    <message>
        <source>Plik %1 nie zawiera wszystkich ustawień (zapisała go inna wersja programu). Brakujące klucze przyjęły wartości domyślne: %2. Sprawdź je przed naciśnięciem „Zapisz”.</source>
        <translation>File %1 does not contain all settings (another version of the program saved it). The missing keys took their default values: %2. Check them before pressing &quot;Write&quot;.</translation>
    </message>
</context>
<context>
    <name>DebugWatch</name>
    <message>
        <source>Podgląd</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>Zmienna</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Miejsca po przecinku:</source>
        <translation>Decimal places:</translation>
    </message>
    <message>
        <source>Usuń z podglądu</source>
        <translation>Remove from watch</translation>
    </message>
    <message>
        <source>Usuń wszystkie</source>
        <translation>Remove all</translation>
    </message>
    <message>
        <source>Nie jest podglądane: to nie jest zmienna programu ani rejestr z numerem.</source>
        <translation>Not watched: this is neither a program variable nor a numbered register.</translation>
    </message>
    <message>
        <source>Dodaj do poglądu</source>
        <translation>Add to watch</translation>
    </message>
</context>
<context>
    <name>EditorHelp</name>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Spis komend i rejestrów</source>
        <translation>Commands and registers</translation>
    </message>
    <message>
        <source>Symbole programu</source>
        <translation>Program symbols</translation>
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
    <name>InsertCommands</name>
    <message>
        <source>Funkcje ruchu</source>
        <translation>Motion functions</translation>
    </message>
    <message>
        <source>Funkcje Modbus Master</source>
        <translation>Modbus Master functions</translation>
    </message>
</context>
<context>
    <name>InsertDialog</name>
    <message>
        <source>Wstaw</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Wybierz napęd</source>
        <translation>Select drive</translation>
    </message>
    <message>
        <source>Wybierz rejestr lub zmienną</source>
        <translation>Select register or variable</translation>
    </message>
    <message>
        <source>Pozycje z tablicy pozycji</source>
        <translation>Positions from the position table</translation>
    </message>
    <message>
        <source>Etykiety programu</source>
        <translation>Program labels</translation>
    </message>
    <message>
        <source>Parametry z tablicy</source>
        <translation>Parameters from the table</translation>
    </message>
    <message>
        <source>Brakuje wyboru potrzebnego do utworzenia komendy. Uzupełnij pola okna i naciśnij &quot;Wstaw&quot;.</source>
        <translation>A choice needed to build the command is missing. Fill in the fields of the window and press &quot;Insert&quot;.</translation>
    </message>
    <message>
        <source>Program nie ma etykiet, do których można skoczyć. Dodaj etykietę (np. START:) i otwórz to okno ponownie.</source>
        <translation>The program has no labels to jump to. Add a label (e.g. START:) and open this window again.</translation>
    </message>
    <message>
        <source>Tablica pozycji jest pusta. Dodaj pozycję w oknie &quot;Tablica pozycji&quot; albo wyłącz &quot;Parametry z tablicy&quot;.</source>
        <translation>The position table is empty. Add a position in the &quot;Position table&quot; window or turn off &quot;Parameters from the table&quot;.</translation>
    </message>
    <message>
        <source>Czas [s] lub rejestr</source>
        <translation>Time [s] or register</translation>
    </message>
    <message>
        <source>Wyjście</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Absolutna (VABS)</source>
        <translation>Absolute (VABS)</translation>
    </message>
    <message>
        <source>Relatywna (VREL)</source>
        <translation>Relative (VREL)</translation>
    </message>
    <message>
        <source>Prędkość [j/s]</source>
        <translation>Speed [u/s]</translation>
    </message>
    <message>
        <source>Absolutna (PABS)</source>
        <translation>Absolute (PABS)</translation>
    </message>
    <message>
        <source>Relatywna (PREL)</source>
        <translation>Relative (PREL)</translation>
    </message>
    <message>
        <source>Pozycja [j]</source>
        <translation>Position [u]</translation>
    </message>
    <message>
        <source>Lewo (do KL)</source>
        <translation>Left (to KL)</translation>
    </message>
    <message>
        <source>Prawo (do KR)</source>
        <translation>Right (to KR)</translation>
    </message>
    <message>
        <source>Kierunek</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Prędkość bazowania [j/s]</source>
        <translation>Homing speed [u/s]</translation>
    </message>
    <message>
        <source>Wszystkie napędy</source>
        <translation>All drives</translation>
    </message>
    <message>
        <source>Dla prędkości</source>
        <translation>For speed</translation>
    </message>
    <message>
        <source>Dla pozycji</source>
        <translation>For position</translation>
    </message>
    <message>
        <source>Przyspieszenie (prędkość) [j/s²]</source>
        <translation>Acceleration (speed) [u/s²]</translation>
    </message>
    <message>
        <source>Przyspieszenie [j/s²]</source>
        <translation>Acceleration [u/s²]</translation>
    </message>
    <message>
        <source>Hamowanie [j/s²]</source>
        <translation>Deceleration [u/s²]</translation>
    </message>
    <message>
        <source>Prędkość maksymalna [j/s]</source>
        <translation>Maximum speed [u/s]</translation>
    </message>
    <message>
        <source>Nazwa etykiety lub źródło przerwania</source>
        <translation>Label name or interrupt source</translation>
    </message>
    <message>
        <source>Dodaj jako funkcję (etykieta zakończona komendą RETURN)</source>
        <translation>Add as a function (label ended by the RETURN command)</translation>
    </message>
    <message>
        <source>Wejście</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Liczba</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Rejestr Modbus</source>
        <translation>Modbus register</translation>
    </message>
    <message>
        <source>Rejestr urządzenia</source>
        <translation>Device register</translation>
    </message>
    <message>
        <source>Rejestr / zmienna</source>
        <translation>Register / variable</translation>
    </message>
    <message>
        <source>Warunek</source>
        <translation>Condition</translation>
    </message>
    <message>
        <source>= (równy)</source>
        <translation>= (equal)</translation>
    </message>
    <message>
        <source>&gt; (większy)</source>
        <translation>&gt; (greater)</translation>
    </message>
    <message>
        <source>&lt; (mniejszy)</source>
        <translation>&lt; (less)</translation>
    </message>
    <message>
        <source>Rejestr / zmienna/ stała</source>
        <translation>Register / variable / constant</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Interpolacja relatywna</source>
        <translation>Relative interpolation</translation>
    </message>
    <message>
        <source>Dojazd do punktu na okręgu (MOVETOCIRC)</source>
        <translation>Move to a point on the circle (MOVETOCIRC)</translation>
    </message>
    <message>
        <source>Ruch po okręgu (DOCIRC)</source>
        <translation>Move along the circle (DOCIRC)</translation>
    </message>
    <message>
        <source>Adres urządzenia slave (1 - 247)</source>
        <translation>Slave device address (1 - 247)</translation>
    </message>
    <message>
        <source>Adres rejestru (0...65535)</source>
        <translation>Register address (0...65535)</translation>
    </message>
    <message>
        <source>Rejestr/zmienna docelowa</source>
        <translation>Target register/variable</translation>
    </message>
    <message>
        <source>Typ rejestru</source>
        <translation>Register type</translation>
    </message>
    <message>
        <source>Ilość rejestrów do odczytu</source>
        <translation>Number of registers to read</translation>
    </message>
    <message>
        <source>Numer adresu pamięci użytkownika</source>
        <translation>User memory address number</translation>
    </message>
    <message>
        <source>Stan wyjścia</source>
        <translation>Output state</translation>
    </message>
    <message>
        <source>Rejest/zmienna do przesłania</source>
        <translation>Register/variable to send</translation>
    </message>
    <message>
        <source>Wyjście EN (ENABLE)</source>
        <translation>EN output (ENABLE)</translation>
    </message>
    <message>
        <source>Ustaw parametry rampy</source>
        <translation>Set ramp parameters</translation>
    </message>
    <message>
        <source>Zadaj prędkość</source>
        <translation>Set speed</translation>
    </message>
    <message>
        <source>Zadaj pozycję</source>
        <translation>Set position</translation>
    </message>
    <message>
        <source>Zadaj pozycję z tablicy pozycji</source>
        <translation>Set position from the position table</translation>
    </message>
    <message>
        <source>Interpolacja liniowa</source>
        <translation>Linear interpolation</translation>
    </message>
    <message>
        <source>Interpolacja kołowa</source>
        <translation>Circular interpolation</translation>
    </message>
    <message>
        <source>Interpolacja kołowa - ruch po łuku do punktu</source>
        <translation>Circular interpolation - arc move to a point</translation>
    </message>
    <message>
        <source>Interpolacja kołowa - ruch po łuku</source>
        <translation>Circular interpolation - arc move</translation>
    </message>
    <message>
        <source>Bazuj napęd</source>
        <translation>Home drive</translation>
    </message>
    <message>
        <source>Hamuj</source>
        <translation>Brake</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Czekaj na pozycję</source>
        <translation>Wait for position</translation>
    </message>
    <message>
        <source>Zeruj pozycję</source>
        <translation>Zero position</translation>
    </message>
    <message>
        <source>Odczytaj wejście urządzenia slave (MODBUSR_IN)</source>
        <translation>Read slave device input (MODBUSR_IN)</translation>
    </message>
    <message>
        <source>Odczytaj rejestr urządzenia slave</source>
        <translation>Read slave device register</translation>
    </message>
    <message>
        <source>Odczytaj rejestry do pamięci użytkownika (MODBUSR_NREG)</source>
        <translation>Read registers into user memory (MODBUSR_NREG)</translation>
    </message>
    <message>
        <source>Ustaw wyjście urządzenia slave (MODBUSW_OUT)</source>
        <translation>Set slave device output (MODBUSW_OUT)</translation>
    </message>
    <message>
        <source>Zapisz rejestr urządzenia slave</source>
        <translation>Write slave device register</translation>
    </message>
    <message>
        <source>Czekaj X sek </source>
        <translation>Wait X sec </translation>
    </message>
    <message>
        <source>Ustaw wyjście OUTX</source>
        <translation>Set output OUTX</translation>
    </message>
    <message>
        <source>Ustaw rejestr / zmienną</source>
        <translation>Set register / variable</translation>
    </message>
    <message>
        <source>Sprawdź wejście</source>
        <translation>Check input</translation>
    </message>
    <message>
        <source>Sprawdź rejestr / zmienną (warunek IF)</source>
        <translation>Check register / variable (IF condition)</translation>
    </message>
    <message>
        <source>Sprawdź rejestr (IF A&gt;B)</source>
        <translation>Check register (IF A&gt;B)</translation>
    </message>
    <message>
        <source>Utwórz etykietę</source>
        <translation>Create label</translation>
    </message>
    <message>
        <source>Skocz do etykiety</source>
        <translation>Jump to label</translation>
    </message>
</context>
<context>
    <name>ManualPanel</name>
    <message>
        <source> Jednostka</source>
        <translation> Unit</translation>
    </message>
    <message>
        <source> Stan</source>
        <translation> State</translation>
    </message>
    <message>
        <source> Prędkość</source>
        <translation> Speed</translation>
    </message>
    <message>
        <source> Pozycja</source>
        <translation> Position</translation>
    </message>
    <message>
        <source> Enkoder</source>
        <translation> Encoder</translation>
    </message>
    <message>
        <source> Wyjście ENABLE</source>
        <translation> ENABLE output</translation>
    </message>
    <message>
        <source> Napęd STOP</source>
        <translation> Drive STOP</translation>
    </message>
    <message>
        <source> Przesów JOG</source>
        <translation> JOG feed</translation>
    </message>
    <message>
        <source> Prędkość (rampa)</source>
        <translation> Speed (ramp)</translation>
    </message>
    <message>
        <source> Acc/Dec. (rampa)</source>
        <translation> Acc/Dec. (ramp)</translation>
    </message>
    <message>
        <source> Bazowanie</source>
        <translation> Homing</translation>
    </message>
    <message>
        <source> Prędkość ABS 1</source>
        <translation> Speed ABS 1</translation>
    </message>
    <message>
        <source> Prędkość ABS 2</source>
        <translation> Speed ABS 2</translation>
    </message>
    <message>
        <source> Prędkość REL</source>
        <translation> Speed REL</translation>
    </message>
    <message>
        <source> Pozycja ABS 1</source>
        <translation> Position ABS 1</translation>
    </message>
    <message>
        <source> Pozycja ABS 2</source>
        <translation> Position ABS 2</translation>
    </message>
    <message>
        <source> Pozycja REL</source>
        <translation> Position REL</translation>
    </message>
    <message>
        <source>M1..M4</source>
        <translation>M1..M4</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>Zeruj pozycję</source>
        <translation>Zero position</translation>
    </message>
    <message>
        <source>Zeruj pozycje dla wszystkich napędów</source>
        <translation>Zero the positions of all drives</translation>
    </message>
    <message>
        <source>Ustaw parametry rampy</source>
        <translation>Set ramp parameters</translation>
    </message>
    <message>
        <source>Sterowanie</source>
        <translation>Control</translation>
    </message>
    <message>
        <source>Zastosuj do napędów:</source>
        <translation>Apply to drives:</translation>
    </message>
    <message>
        <source>JOG</source>
        <translation>JOG</translation>
    </message>
    <message>
        <source>Sterowanie</source>
        <comment>IDS_179</comment>
        <translation>Control</translation>
    </message>
    <message>
        <source>Nie wybrano żadnego napędu do sterowania.</source>
        <comment>IDS_311</comment>
        <translation>No drive is chosen for control.</translation>
    </message>
    <message>
        <source>Własna nazwa dla napędu M</source>
        <translation>Own name for drive M</translation>
    </message>
    <message>
        <source>Odczyt z
%1</source>
        <translation>Read at
%1</translation>
    </message>
    <message>
        <source>Brak bieżących danych ze sterownika: szare pola pokazują ostatni odczyt, z godziny %1.</source>
        <translation>No current data from the controller: the grey fields show the last reading, taken at %1.</translation>
    </message>
</context>
<context>
    <name>OperandSelector</name>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Numer napędu, wyjścia itp.</source>
        <translation>Drive, output etc. number</translation>
    </message>
    <message>
        <source>Nazwa rejestru</source>
        <translation>Register name</translation>
    </message>
    <message>
        <source>Numer rejestru (0-498)</source>
        <translation>Register number (0-498)</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>ParamTable</name>
    <message>
        <source>Programowy limit pozycji. Ustawienie 0 powoduje wyłączenie limitu</source>
        <translation>Software position limit. Setting 0 switches the limit off</translation>
    </message>
    <message>
        <source>UWAGA: Dla pracy z enkoderem nie należy wybierać wejść enkodera.</source>
        <translation>NOTE: When working with an encoder, do not choose encoder inputs.</translation>
    </message>
    <message>
        <source>Wartość jaką przyjmie zmienna AIN1 dla napięcia 0V.</source>
        <translation>The value the variable AIN1 takes for 0V.</translation>
    </message>
    <message>
        <source>Jednostki ruchu</source>
        <translation>Motion units</translation>
    </message>
    <message>
        <source>Określa jednostkę ruchu napędu:
	imp - impulsy 
	obr - obroty 
	st  - stopnie 
	mm  - milimetry 
	cm  - centymetry 
	m   - metry 
</source>
        <translation>Sets the motion unit of the drive:
	imp - pulses 
	obr - revolutions 
	st  - degrees 
	mm  - millimetres 
	cm  - centimetres 
	m   - metres 
</translation>
    </message>
    <message>
        <source>Przelicznik impulsów na jednostkę.</source>
        <translation>Pulses per unit.</translation>
    </message>
    <message>
        <source>Określa ilość impulsów silnika na wybraną jednostkę ruchu. Przykładowo, gdy napęd wymaga podania 400 impulsów na przebycie 1mm należy tą wartość wprowadzić (dla jednostek mm).</source>
        <translation>Sets the number of motor pulses per chosen motion unit. For example, when the drive needs 400 pulses to travel 1mm, enter that value (for mm units).</translation>
    </message>
    <message>
        <source>Ilość impulsów silnika na obrót</source>
        <translation>Motor pulses per revolution</translation>
    </message>
    <message>
        <source>Określa ilość impulsów które trzeba wygenerować, by silnik wykonał pełen obrót.</source>
        <translation>Sets the number of pulses needed for one full motor revolution.</translation>
    </message>
    <message>
        <source>Ilość impulsów enkodera na obrót silnika</source>
        <translation>Encoder counts per motor revolution</translation>
    </message>
    <message>
        <source>Określa ilość impulsów z enkodera przypadającą na pełen obrót napędu, na którym enkoder jest zamontowany.
Uwaga - należy uwzględnić kwadraturę enkodera przemnażając rozdzielczość enkodera x 4.
Przykładowo dla enkodera 400 działek należy wprowadzić wartość 1600.</source>
        <translation>Sets the number of encoder counts per full revolution of the drive the encoder is mounted on.
Note - take the encoder quadrature into account by multiplying the encoder resolution by 4.
For example, for a 400-line encoder enter 1600.</translation>
    </message>
    <message>
        <source>Domyślna wartość enkodera po resecie</source>
        <translation>Default encoder value after a reset</translation>
    </message>
    <message>
        <source>Wartość enkodera po resecie </source>
        <translation>Encoder value after a reset </translation>
    </message>
    <message>
        <source>Tryb bazowania</source>
        <translation>Homing mode</translation>
    </message>
    <message>
        <source>Określa sposób bazowania napędu:
	HOME0 - bazowanie proste (zatrzymanie po dojeździe do czujnika)
 	HOME1 - bazowanie precyzyjne tryb 1 (dojazd do czujnika i powolny odjazd )
 	HOME2 - bazowanie precyzyjne tryb 2 (dojazd do czujnika i powolny przejazd za czujnik)
 	HOME3 - bazowanie enkoder tryb 1 (dojazd do mechanicznej blokady i powrót do kanału C)
 	HOME4 - bazowanie enkoder tryb 2 (dojazd do krańcówki i powrót do kanału C)</source>
        <translation>Sets how the drive homes:
	HOME0 - simple homing (stop on reaching the sensor)
 	HOME1 - precise homing mode 1 (move to the sensor and slowly back off )
 	HOME2 - precise homing mode 2 (move to the sensor and slowly past it)
 	HOME3 - encoder homing mode 1 (move to a mechanical stop and back to channel C)
 	HOME4 - encoder homing mode 2 (move to the limit switch and back to channel C)</translation>
    </message>
    <message>
        <source>Kontrola skrajnych pozycji</source>
        <translation>End position control</translation>
    </message>
    <message>
        <source>Ustawienie sygnałów krańcówych ograniczających ruch napędu w skrajnych pozycjach, gdzie KL- krańcówka LEWA, KR-krańcówka PRAWA:
	KL - ograniczenie pozycji względem sygnału z krancówki LEWEJ (ruch napędu w stronę ZMNIEJSZANIA pozycji)
    KR - ograniczenie pozycji względem sygnału z krancówki PRAWEJ (ruch napędu w stronę ZWIĘKSZANIA pozycji)
	KL+KR - ograniczenie pozycji względem sygnału z krancówki LEWEJ I PRAWEJ</source>
        <translation>Limit switch signals that stop the drive at its end positions, where KL - LEFT limit switch, KR - RIGHT limit switch:
	KL - position limited by the LEFT limit switch (drive moving towards DECREASING position)
    KR - position limited by the RIGHT limit switch (drive moving towards INCREASING position)
	KL+KR - position limited by the LEFT AND RIGHT limit switches</translation>
    </message>
    <message>
        <source>Programowy limit pozycji.</source>
        <translation>Software position limit.</translation>
    </message>
    <message>
        <source>Wejście sygnału bazowania lewego</source>
        <translation>Left homing signal input</translation>
    </message>
    <message>
        <source>Wejście sygnału bazowania prawego</source>
        <translation>Right homing signal input</translation>
    </message>
    <message>
        <source>Kontroli pozycji silnika</source>
        <translation>Motor position control</translation>
    </message>
    <message>
        <source>Określa sposób kontroli pozycji silnika:
	OFF - brak kontroli pozycji
	ENCODER - kontrola pozcyji za pomocą enkodera
	ENCFOLLOW-nadążanie za pozycją z enkodera</source>
        <translation>Sets how the motor position is checked:
	OFF - no position check
	ENCODER - position checked by the encoder
	ENCFOLLOW - following the encoder position</translation>
    </message>
    <message>
        <source>Reakcja na wykrycie zatrzymania napędu</source>
        <translation>Reaction to a stalled drive</translation>
    </message>
    <message>
        <source>Określa sposób zachowania sterownika w przypadku wykrycia utraty kroku. Opcja dostępna tylko dla trybu kontroli pozycji z enkodera:
	NONE - brak reakcji
	ERRMODE 0 = zatrzymanie napędu, status napędu(StatMX) = M_POS_ERROR
	ERRMODE 1 = ERRMODE 0 + zatrzymanie programu 
	ERRMODE 2 = ERRMODE 1 + włączenie wyjścia OUT8</source>
        <translation>Sets what the controller does when it detects lost steps. Available only with encoder position control:
	NONE - no reaction
	ERRMODE 0 = drive stopped, drive status (StatMX) = M_POS_ERROR
	ERRMODE 1 = ERRMODE 0 + program stopped 
	ERRMODE 2 = ERRMODE 1 + output OUT8 switched on</translation>
    </message>
    <message>
        <source>Czas (ms) zablokowania sterownika do błędu</source>
        <translation>Time (ms) a drive may be blocked before an error</translation>
    </message>
    <message>
        <source>Określa czas (w milisekundach), dla zablokowanego napędu, po którym następuje sygnalizacja błędu pozycji.</source>
        <translation>Sets the time (in milliseconds) a drive may be blocked before a position error is signalled.</translation>
    </message>
    <message>
        <source>Wzmocnienie regulatora pozycji</source>
        <translation>Position controller gain</translation>
    </message>
    <message>
        <source>Określa wzmocnienie regulatora pozycji dla trybu kontroli pozycji z enkodera. Im większa wartość tym szybsze ustalenie pozycji po utracie kroku.</source>
        <translation>Sets the position controller gain for encoder position control. The larger the value, the faster the position settles after lost steps.</translation>
    </message>
    <message>
        <source>Procent predkosci maks. korekcji pozycji</source>
        <translation>Max. speed percentage for position correction</translation>
    </message>
    <message>
        <source>Określa procent zadanej prędkości maksymnalnej (VMax) do którego ograniczona zostanie prędkość podczas korekcji pozycji. </source>
        <translation>Sets the percentage of the set maximum speed (VMax) the speed is limited to during position correction. </translation>
    </message>
    <message>
        <source>Poziom filtracji wejścia</source>
        <translation>Input filter level</translation>
    </message>
    <message>
        <source>Minimalny czas jaki musi byc podany na wejście by je aktywować </source>
        <translation>Minimum time a signal must be on the input to activate it </translation>
    </message>
    <message>
        <source>Poziom sterowania wejścia </source>
        <translation>Input control level </translation>
    </message>
    <message>
        <source>Poziom sygnału (0-LOW lub 24V-HIGH)  podany na wejście oznaczający stan wysoki (1) </source>
        <translation>Signal level (0-LOW or 24V-HIGH)  on the input that means the high state (1) </translation>
    </message>
    <message>
        <source>Wartość dla sygnału wejściowego 0V</source>
        <translation>Value for a 0V input signal</translation>
    </message>
    <message>
        <source>Wartość dla sygnału wejściowego 10V</source>
        <translation>Value for a 10V input signal</translation>
    </message>
    <message>
        <source>Prędkość transmisji</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Określa prędkość transmisji połączenia szeregowego.</source>
        <translation>Sets the baud rate of the serial connection.</translation>
    </message>
    <message>
        <source>Adres slave urządzenia</source>
        <translation>Device slave address</translation>
    </message>
    <message>
        <source>Określa adres slave urządzenia do połączenia z urządzeniem MASTER
								 UWAGA: Adres urządzenia jest ustawiany portem COM1. Parametr COM_ID dla portu COM2 jest pomijany. </source>
        <translation>Sets the slave address of the device for connecting to a MASTER device
								 NOTE: The device address is set through port COM1. Parameter COM_ID for port COM2 is ignored. </translation>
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
    <name>ProgramTestRun</name>
    <message>
        <source>Testy: zapisz najpierw program. Testy programu NAZWA.prg leżą obok niego w pliku NAZWA.tests.</source>
        <translation>Tests: save the program first. The tests of a program NAME.prg are kept beside it in the file NAME.tests.</translation>
    </message>
    <message>
        <source>Testy: program ma niezapisane zmiany. Zapisz go (Ctrl+S), bo testy uruchamiają program zapisany w pliku.</source>
        <translation>Tests: the program has unsaved changes. Save it (Ctrl+S), because the tests run the program saved in the file.</translation>
    </message>
    <message>
        <source>Testy: brak pliku testów %1. Zapisz w nim testy programu (opis pliku: qtr316sim --help).</source>
        <translation>Tests: no test file %1. Write the program tests in it (file format: qtr316sim --help).</translation>
    </message>
    <message>
        <source>Testy: nie znaleziono programu qtr316sim (%1), który je uruchamia. Zainstaluj go obok QT316.</source>
        <translation>Tests: qtr316sim (%1), which runs them, was not found. Install it beside QT316.</translation>
    </message>
    <message>
        <source>Testy nie ruszyły: popraw błędy kompilacji.</source>
        <translation>Tests did not start: correct the compilation errors.</translation>
    </message>
    <message>
        <source>Testy nie ruszyły: plik skompilowanego programu %1 nie został zapisany. Sprawdź, czy folder programu jest zapisywalny.</source>
        <translation>Tests did not start: the compiled program file %1 was not written. Check that the program folder is writable.</translation>
    </message>
    <message>
        <source>Testy: %1 (ponowne „Testuj program” je przerywa)</source>
        <translation>Tests: %1 (&quot;Test program&quot; again stops them)</translation>
    </message>
    <message>
        <source>Testy przerwane: wynik nieznany.</source>
        <translation>Tests stopped: result unknown.</translation>
    </message>
    <message>
        <source>Testy: qtr316sim nie zakończył pracy poprawnie (%1): wynik nieznany.</source>
        <translation>Tests: qtr316sim did not finish properly (%1): result unknown.</translation>
    </message>
    <message>
        <source>Wszystkie testy przeszły.</source>
        <translation>All tests passed.</translation>
    </message>
    <message>
        <source>Testy nie przeszły: szczegóły powyżej.</source>
        <translation>Tests failed: details above.</translation>
    </message>
    <message>
        <source>Testy nie ruszyły: plik testów lub program w nim nie nadaje się do uruchomienia (powód powyżej).</source>
        <translation>Tests did not start: the test file or the program in it cannot be run (reason above).</translation>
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
    <name>RunControl</name>
    <message>
        <source>Błędna funkcja (kod 1)</source>
        <translation>Illegal function (code 1)</translation>
    </message>
    <message>
        <source>Nieistniejący rejestr (kod 2)</source>
        <translation>No such register (code 2)</translation>
    </message>
    <message>
        <source>Zakres wartości (kod 3)</source>
        <translation>Value out of range (code 3)</translation>
    </message>
    <message>
        <source>Brak odpowiedzi (TIMEOUT)</source>
        <translation>No answer (TIMEOUT)</translation>
    </message>
    <message>
        <source>brak etykiety przerwania</source>
        <translation>no interrupt label</translation>
    </message>
    <message>
        <source>brak pozycji.</source>
        <translation>no position.</translation>
    </message>
    <message>
        <source>brak programu.</source>
        <translation>no program.</translation>
    </message>
    <message>
        <source>CRC</source>
        <translation>CRC</translation>
    </message>
    <message>
        <source>niepoprawna komenda.</source>
        <translation>invalid command.</translation>
    </message>
    <message>
        <source>skok do nieistniejącej linii.</source>
        <translation>jump to a nonexistent line.</translation>
    </message>
    <message>
        <source>Brak połączenia</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Program wyłączony</source>
        <translation>Program off</translation>
    </message>
    <message>
        <source>Program uruchomiony</source>
        <translation>Program running</translation>
    </message>
    <message>
        <source>Program wstrzymany</source>
        <translation>Program paused</translation>
    </message>
    <message>
        <source>Błąd MODBUS: </source>
        <translation>MODBUS error: </translation>
    </message>
    <message>
        <source>Błąd programu: Komenda </source>
        <translation>Program error: Command </translation>
    </message>
    <message>
        <source>Błąd programu:  </source>
        <translation>Program error:  </translation>
    </message>
    <message>
        <source>Breakpoint nie został ustawiony: ta linia leży poza końcem programu w sterowniku (program zmieniono i nie wysłano). Wyślij program do sterownika (F8) i ustaw breakpoint ponownie.</source>
        <translation>Breakpoint not set: this line lies past the end of the program in the controller (the program was changed and not sent). Send the program to the controller (F8) and set the breakpoint again.</translation>
    </message>
    <message>
        <source>Zmienna nie istnieje w programie sterownika (program zmieniono i nie wysłano), więc nie jest podglądana. Wyślij program do sterownika (F8).</source>
        <translation>The variable does not exist in the controller&apos;s program (the program was changed and not sent), so it is not watched. Send the program to the controller (F8).</translation>
    </message>
    <message>
        <source>Testowanie programu</source>
        <translation>Program debugging</translation>
    </message>
    <message>
        <source>Uruchom program</source>
        <translation>Start program</translation>
    </message>
    <message>
        <source>Wstrzymaj program</source>
        <translation>Pause program</translation>
    </message>
    <message>
        <source>Zakończ program</source>
        <translation>Stop program</translation>
    </message>
    <message>
        <source>Poprzedni rozkaz</source>
        <translation>Previous instruction</translation>
    </message>
    <message>
        <source>Następny rozkaz</source>
        <translation>Next instruction</translation>
    </message>
    <message>
        <source>Aktualna linia:</source>
        <translation>Current line:</translation>
    </message>
    <message>
        <source>Breakpoint aktywny</source>
        <translation>Breakpoint active</translation>
    </message>
    <message>
        <source>Wstrzymuj timery podczas pauzy</source>
        <translation>Hold timers while paused</translation>
    </message>
    <message>
        <source>Testowanie</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Pauza</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Krok tył</source>
        <translation>Step back</translation>
    </message>
    <message>
        <source>Krok przód</source>
        <translation>Step forward</translation>
    </message>
    <message>
        <source>Uruchom do kursora</source>
        <translation>Run to cursor</translation>
    </message>
    <message>
        <source>Ustaw breakpoint</source>
        <translation>Set breakpoint</translation>
    </message>
    <message>
        <source>Kasuj breakpoint</source>
        <translation>Clear breakpoint</translation>
    </message>
    <message>
        <source>Linia breakpointu nie zawiera już rozkazu: breakpoint skasowano.</source>
        <translation>The breakpoint line no longer holds an instruction: the breakpoint was cleared.</translation>
    </message>
    <message>
        <source>Sprawdź połączenie ze sterownikiem i spróbuj ponownie.</source>
        <translation>Check the connection to the controller and try again.</translation>
    </message>
    <message>
        <source>Sterownik nie potwierdził breakpointu: ustaw go ponownie.</source>
        <translation>The controller did not confirm the breakpoint: set it again.</translation>
    </message>
    <message>
        <source>Uruchomienie programu.</source>
        <translation>Program start.</translation>
    </message>
    <message>
        <source>Program uruchamiany tylko za pomocą wejścia IN8. Zmień ustawienia uruchamiania programu by aktywować go z poziomu aplikacji. 
(Zakładka program-&gt;Aktywacja programu ruchu.).</source>
        <translation>The program is started only by input IN8. Change the program start-up settings to activate it from the application. 
(Tab program-&gt;Motion program activation.).</translation>
    </message>
    <message>
        <source>Program nie został uruchomiony.</source>
        <translation>The program was not started.</translation>
    </message>
    <message>
        <source>Program nie został zatrzymany: brak połączenia.</source>
        <translation>The program was not stopped: not connected.</translation>
    </message>
    <message>
        <source>Program nie został wstrzymany.</source>
        <translation>The program was not paused.</translation>
    </message>
    <message>
        <source>Ustawienie timerów nie zostało wysłane.</source>
        <translation>The timer setting was not sent.</translation>
    </message>
    <message>
        <source>Krok nie został wykonany.</source>
        <translation>The step was not carried out.</translation>
    </message>
    <message>
        <source>Program zawiera błędy: skompiluj go (F7), popraw błędy i spróbuj ponownie.</source>
        <translation>The program has errors: compile it (F7), correct the errors and try again.</translation>
    </message>
    <message>
        <source>Program w pamięci sterownika różni się od programu w edytorze: zaznaczone linie nie odpowiadają temu, co wykonuje sterownik. Wyślij program do sterownika (F8), aby je uzgodnić.

Kontynuować?</source>
        <translation>The program in the controller&apos;s memory differs from the program in the editor: the highlighted lines do not match what the controller runs. Send the program to the controller (F8) to bring them into line.

Continue?</translation>
    </message>
    <message>
        <source>Nie wiadomo, czy program w sterowniku jest programem z edytora (nie był wysłany ani uruchomiony od połączenia): zaznaczone linie mogą nie odpowiadać temu, co wykonuje sterownik.

Kontynuować?</source>
        <translation>It is not known whether the program in the controller is the one in the editor (it has been neither sent nor started since connecting): the highlighted lines may not match what the controller runs.

Continue?</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Breakpoint nie został wysłany do sterownika.</source>
        <translation>The breakpoint was not sent to the controller.</translation>
    </message>
    <message>
        <source>Ta linia nie zawiera rozkazu programu: ustaw breakpoint na linii z komendą.</source>
        <translation>This line holds no program instruction: set the breakpoint on a line with a command.</translation>
    </message>
    <message>
        <source>Brak breakpointu: ustaw go w menu podręcznym programu lub kliknięciem na marginesie.</source>
        <translation>No breakpoint: set one from the program&apos;s context menu or by clicking in the margin.</translation>
    </message>
</context>
<context>
    <name>Studio</name>
    <message>
        <source>Nie znaleziono pliku %1. Sprawdź jego nazwę i folder.</source>
        <translation>File %1 not found. Check its name and folder.</translation>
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
        <source>Parametr %1 nie przyjmie wartości „%2”. Nic nie zostało zapisane: popraw ją i zatwierdź ponownie.</source>
        <translation>Parameter %1 does not take the value &quot;%2&quot;. Nothing was written: correct it and confirm again.</translation>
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
        <source>Zmienić parametry napędu M%1?

%2

Zmiany trafią do sterownika po naciśnięciu „Zapisz” na stronie „Konfiguracja”.</source>
        <translation>Change the parameters of drive M%1?

%2

The changes reach the controller when you press &quot;Write&quot; on the &quot;Configuration&quot; page.</translation>
    </message>
</context>
<context>
    <name>TFCompareSettings</name>
    <message>
        <source>Porównanie ustawień</source>
        <translation>Settings comparison</translation>
    </message>
    <message>
        <source>Grupa</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Parametr</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>W pliku</source>
        <translation>In file</translation>
    </message>
    <message>
        <source>W sterowniku</source>
        <translation>In controller</translation>
    </message>
    <message>
        <source>Wczytaj plik</source>
        <translation>Load file</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>nieodczytane</source>
        <translation>not read</translation>
    </message>
    <message>
        <source>Na stronie</source>
        <translation>On page</translation>
    </message>
    <message>
        <source>Plik %1 zawiera te same ustawienia co strona „Konfiguracja”.</source>
        <translation>File %1 holds the same settings as the &quot;Configuration&quot; page.</translation>
    </message>
    <message numerus="yes">
        <source>Wczytanie pliku %1 zmieni %n parametr(ów) na stronie „Konfiguracja”.</source>
        <translation>
            <numerusform>Loading file %1 will change %n parameter on the &quot;Configuration&quot; page.</numerusform>
            <numerusform>Loading file %1 will change %n parameters on the &quot;Configuration&quot; page.</numerusform>
        </translation>
    </message>
    <message>
        <source>Ustawień sterownika nie odczytano, więc nie porównano z nimi pliku.</source>
        <translation>The controller settings were not read, so the file was not compared with them.</translation>
    </message>
    <message>
        <source>Sterownik ma te same ustawienia co plik.</source>
        <translation>The controller has the same settings as the file.</translation>
    </message>
    <message numerus="yes">
        <source>Sterownik ma inne wartości %n parametr(ów) niż plik.</source>
        <translation>
            <numerusform>In the controller, %n parameter has a different value than in the file.</numerusform>
            <numerusform>In the controller, %n parameters have different values than in the file.</numerusform>
        </translation>
    </message>
    <message>
        <source>Nic nie zostanie wysłane do sterownika, dopóki nie naciśniesz „Zapisz”.</source>
        <translation>Nothing is sent to the controller until you press &quot;Write&quot;.</translation>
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
        <source>Ustawienia edytora</source>
        <translation>Editor settings</translation>
    </message>
    <message>
        <source>Nie zapisano ustawień edytora w %1. Sprawdź, czy folder jest zapisywalny.</source>
        <translation>The editor settings were not saved in %1. Check that the folder is writable.</translation>
    </message>
    <message>
        <source>Panel diagnostyczny</source>
        <translation>Diagnostic panel</translation>
    </message>
    <message>
        <source>Panel pozycji XY</source>
        <translation>XY position panel</translation>
    </message>
    <message>
        <source>Sterowanie manualne (JOG)</source>
        <translation>Manual control (JOG)</translation>
    </message>
    <message>
        <source>%1, linia %2: %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <source>… i %1 innych linii</source>
        <translation>… and %1 more lines</translation>
    </message>
    <message>
        <source>Tych znaków nie da się zapisać w pliku programu (Windows-1250); w pliku zamiast nich będzie „?”:</source>
        <translation>These characters cannot be saved in the program file (Windows-1250); the file will have &quot;?&quot; in their place:</translation>
    </message>
    <message>
        <source>Zapisać mimo to? Wybierz „Nie”, aby najpierw je poprawić.</source>
        <translation>Save anyway? Choose &quot;No&quot; to correct them first.</translation>
    </message>
    <message>
        <source>Nie zapisano programu: popraw znaki, których nie da się zapisać, i zapisz ponownie.</source>
        <translation>The program was not saved: correct the characters that cannot be saved and save again.</translation>
    </message>
    <message>
        <source>Nie zapisano tablicy pozycji w %1: %2. Popraw to i zapisz program ponownie.</source>
        <translation>The position table was not saved in %1: %2. Correct this and save the program again.</translation>
    </message>
    <message>
        <source>Zapisano do: %1 (bez pliku %2: w konsoli nie ma jeszcze ustawień sterownika - odczytaj je lub wczytaj z pliku)</source>
        <translation>Saved to: %1 (without file %2: the console holds no controller settings yet - read them or load them from a file)</translation>
    </message>
    <message>
        <source>Nie zapisano tablicy pozycji w %1: %2. Popraw to i zapisz ponownie.</source>
        <translation>The position table was not saved in %1: %2. Correct this and save again.</translation>
    </message>
    <message>
        <source>Przebiegi</source>
        <translation>Trends</translation>
    </message>
    <message>
        <source>Testuj program</source>
        <translation>Test program</translation>
    </message>
    <message>
        <source>Nie wstawiono komendy: program działa w sterowniku i nie można go teraz zmieniać. Zatrzymaj program i spróbuj ponownie.</source>
        <translation>The command was not inserted: the program is running in the controller and cannot be changed now. Stop the program and try again.</translation>
    </message>
</context>
<context>
    <name>TFDevSignals</name>
    <message>
        <source>QTR316 connectors</source>
        <translation>QTR316 connectors</translation>
    </message>
    <message>
        <source>QTR316: złącza i sygnały</source>
        <translation>QTR316: connectors and signals</translation>
    </message>
    <message>
        <source>Wejścia IN1–IN10</source>
        <translation>Inputs IN1–IN10</translation>
    </message>
    <message>
        <source>Wejścia IN11–IN20</source>
        <translation>Inputs IN11–IN20</translation>
    </message>
    <message>
        <source>Wyjścia OUT1–OUT8</source>
        <translation>Outputs OUT1–OUT8</translation>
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
        <source>Porty szeregowe</source>
        <translation>Serial ports</translation>
    </message>
    <message>
        <source>Sygnały sterownika pogrupowane według funkcji: wejścia i wyjścia cyfrowe, sygnały napędów (CLK, DIR, EN) i wejście enkodera każdej osi, wejścia analogowe, porty szeregowe (ich ustawienia: Konfiguracja → Komunikacja) i zasilanie. Moduł QTX-IO16 dodaje wejścia IN21–IN28 i wyjścia OUT9–OUT16.

Rozmieszczenie i numery zacisków, poziomy napięć i sposób podłączenia podaje dokumentacja sterownika: sprawdź je tam przed podłączeniem przewodów.</source>
        <translation>The controller&apos;s signals grouped by function: digital inputs and outputs, the drive signals (CLK, DIR, EN) and the encoder input of each axis, analog inputs, serial ports (their settings: Configuration → Communication) and power. The QTX-IO16 module adds inputs IN21–IN28 and outputs OUT9–OUT16.

The placement and numbers of the terminals, the voltage levels and how to connect them are given in the controller&apos;s documentation: check them there before wiring.</translation>
    </message>
</context>
<context>
    <name>TFEditName</name>
    <message>
        <source>Edycja nazwy osi</source>
        <translation>Edit axis name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TFGetVal</name>
    <message>
        <source>Numer rejestru</source>
        <translation>Register number</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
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
        <translation>JOG </translation>
    </message>
    <message>
        <source>Prędkość ruchu (% prędkości docelowej)</source>
        <translation>Motion speed (% of the target speed)</translation>
    </message>
</context>
<context>
    <name>TFKvcHelp</name>
    <message>
        <source>Szukaj:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>komenda, rejestr lub słowo z opisu; Enter przechodzi do hasła</source>
        <translation>command, register or word from the description; Enter goes to the entry</translation>
    </message>
    <message>
        <source>Nie znaleziono pliku pomocy %1. Plik powstaje przy budowaniu programu i musi leżeć obok programu: zbuduj program ponownie (./run.sh) albo zainstaluj go razem z plikiem %2.</source>
        <translation>Help file %1 not found. The file is made when the application is built and must lie beside the application: build it again (./run.sh) or install it together with the file %2.</translation>
    </message>
    <message>
        <source>Nie udało się odczytać pliku pomocy %1: sprawdź, czy plik jest czytelny, albo zbuduj program ponownie.</source>
        <translation>Could not read the help file %1: check that the file is readable, or build the application again.</translation>
    </message>
    <message>
        <source>Nie znaleziono „%1” w pomocy: sprawdź pisownię albo wybierz hasło ze spisu.</source>
        <translation>&quot;%1&quot; not found in the help: check the spelling or choose an entry from the index.</translation>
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
    <message>
        <source>Znak „;” ani koniec linii nie może być w komórce tablicy pozycji: w pliku pozycji rozdzielają one pola i wiersze. Wpisz wartość bez nich.</source>
        <translation>Neither the character &quot;;&quot; nor a line break may be in a position table cell: in the position file they separate fields and rows. Enter the value without them.</translation>
    </message>
    <message>
        <source>Znaków %1 nie da się zapisać w pliku pozycji (Windows-1250). Wpisz wartość bez nich.</source>
        <translation>The characters %1 cannot be saved in the position file (Windows-1250). Enter the value without them.</translation>
    </message>
    <message>
        <source>Nie przyjęto wpisanej wartości; komórka zachowuje poprzednią.</source>
        <translation>The value entered was not accepted; the cell keeps the previous one.</translation>
    </message>
    <message>
        <source>Linia %1 ma więcej niż pięć pól rozdzielonych „;” (nazwa i cztery współrzędne), więc jej współrzędne trafiłyby do innych kolumn; wczytano %2 pozycji sprzed niej. Popraw plik i wczytaj go ponownie.</source>
        <translation>Line %1 has more than five fields separated by &quot;;&quot; (name and four coordinates), so its coordinates would land in other columns; the %2 positions before it were loaded. Correct the file and load it again.</translation>
    </message>
    <message>
        <source>pozycja %1, kolumna %2: %3</source>
        <translation>position %1, column %2: %3</translation>
    </message>
    <message>
        <source>%1; sprawdź, czy folder istnieje, czy można w nim zapisywać i czy na dysku jest miejsce</source>
        <translation>%1; check that the folder exists, that it can be written to and that there is space on the disk</translation>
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
    <message>
        <source>Wymuszenie wyjść nie zostało wysłane (brak połączenia lub STOP). Przyciski pokazują to, co sterownik potwierdził; kliknij ponownie.</source>
        <translation>The output forcing was not sent (no connection or STOP). The buttons show what the controller confirmed; click again.</translation>
    </message>
    <message>
        <source>Symulacja wejść nie została wysłana (brak połączenia lub STOP). Przyciski pokazują to, co sterownik potwierdził; kliknij ponownie.</source>
        <translation>The input simulation was not sent (no connection or STOP). The buttons show what the controller confirmed; click again.</translation>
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
    <message>
        <source>Język</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Język programu:</source>
        <translation>Program language:</translation>
    </message>
    <message>
        <source>Język systemu</source>
        <translation>System language</translation>
    </message>
</context>
<context>
    <name>TFTrend</name>
    <message>
        <source>Sygnał</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Dół skali</source>
        <translation>Scale bottom</translation>
    </message>
    <message>
        <source>Góra skali</source>
        <translation>Scale top</translation>
    </message>
    <message>
        <source>Kursor A</source>
        <translation>Cursor A</translation>
    </message>
    <message>
        <source>Kursor B</source>
        <translation>Cursor B</translation>
    </message>
    <message>
        <source>Przebiegi</source>
        <translation>Trends</translation>
    </message>
    <message>
        <source>Zapis:</source>
        <translation>Recording:</translation>
    </message>
    <message>
        <source>Okno przesuwne</source>
        <translation>Rolling window</translation>
    </message>
    <message>
        <source>Do zatrzymania</source>
        <translation>Until stopped</translation>
    </message>
    <message>
        <source>Długość okna przesuwnego: 10 s do 10 min</source>
        <translation>Length of the rolling window: 10 s to 10 min</translation>
    </message>
    <message>
        <source>Pauza</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Zatrzymuje wykres (zapis trwa dalej); kółko myszy powiększa, przeciąganie przesuwa</source>
        <translation>Holds the plot (recording goes on); the mouse wheel zooms, dragging pans</translation>
    </message>
    <message>
        <source>Zapisz obraz (PNG)...</source>
        <translation>Save image (PNG)...</translation>
    </message>
    <message>
        <source>Zapisz dane (CSV)...</source>
        <translation>Save data (CSV)...</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>Rejestr</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>adres</source>
        <translation>address</translation>
    </message>
    <message>
        <source>Adres rejestru użytkownika: 0...1999 (DINT i REAL: 0...1998)</source>
        <translation>User register address: 0...1999 (DINT and REAL: 0...1998)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Kolor przebiegu</source>
        <translation>Trace colour</translation>
    </message>
    <message>
        <source>Wpisz liczbę w obu polach (dół mniejszy niż góra) albo opróżnij oba dla skali automatycznej. Do tego czasu skala jest automatyczna.</source>
        <translation>Enter a number in both boxes (bottom below top) or empty both for an automatic scale. Until then the scale is automatic.</translation>
    </message>
    <message>
        <source>Kursory: lewy przycisk myszy stawia kursor A, prawy kursor B; kółko powiększa, przeciąganie przesuwa.</source>
        <translation>Cursors: the left mouse button places cursor A, the right one cursor B; the wheel zooms, dragging pans.</translation>
    </message>
    <message>
        <source>Kursor A: %1    Kursor B: %2</source>
        <translation>Cursor A: %1    Cursor B: %2</translation>
    </message>
    <message>
        <source>    B − A: %1</source>
        <translation>    B − A: %1</translation>
    </message>
    <message>
        <source>Połączenie ze sterownikiem utracone: wykres ma przerwę, dopóki sterownik znów nie odpowie.</source>
        <translation>Connection to the controller lost: the plot has a gap until the controller answers again.</translation>
    </message>
    <message>
        <source>Pamięć zapisu jest pełna: najstarsze próbki zostały usunięte. Zapisz dane (CSV) i zacznij nowy zapis, by niczego nie tracić.</source>
        <translation>The recording memory is full: the oldest samples were dropped. Save the data (CSV) and start a new recording to lose nothing.</translation>
    </message>
    <message>
        <source>Zmienne z podglądu są odczytywane tylko przy otwartym edytorze: do tego czasu ich przebieg ma przerwę.</source>
        <translation>Watched variables are read only while the editor is open: until then their trace has a gap.</translation>
    </message>
    <message>
        <source>Zmienna z podglądu edytora programu</source>
        <translation>Variable watched in the program editor</translation>
    </message>
    <message>
        <source>Zapis zatrzymany. „Start” zaczyna nowy zapis.</source>
        <translation>Recording stopped. &quot;Start&quot; begins a new recording.</translation>
    </message>
    <message>
        <source>Zapis obrazu</source>
        <translation>Saving the image</translation>
    </message>
    <message>
        <source>Nie można zapisać obrazu do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, albo wybierz inne miejsce.</source>
        <translation>Cannot save the image to file %1. Check that the folder exists and that you may write there, or choose another place.</translation>
    </message>
    <message>
        <source>Zapis danych</source>
        <translation>Saving the data</translation>
    </message>
    <message>
        <source>Nie można zapisać danych do pliku %1. Sprawdź, czy folder istnieje i czy masz prawo zapisu, albo wybierz inne miejsce.</source>
        <translation>Cannot save the data to file %1. Check that the folder exists and that you may write there, or choose another place.</translation>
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
        <source>Zapisz dane</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>Plik CSV (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>Pozycja M%1</source>
        <translation>Position M%1</translation>
    </message>
    <message>
        <source>Prędkość M%1</source>
        <translation>Speed M%1</translation>
    </message>
    <message>
        <source>Stan M%1</source>
        <translation>State M%1</translation>
    </message>
    <message>
        <source>Enkoder M%1</source>
        <translation>Encoder M%1</translation>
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
        <translation>Connection settings </translation>
    </message>
    <message>
        <source>Typ połączenia</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>COM0</source>
        <translation>COM0</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Połączenie COM </source>
        <translation>COM connection </translation>
    </message>
    <message>
        <source>Port PC:</source>
        <translation>PC port:</translation>
    </message>
    <message>
        <source>Baudrate:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>Wyszukaj</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Wersja firmware:</source>
        <translation>Firmware version:</translation>
    </message>
    <message>
        <source>Wersja hardware:</source>
        <translation>Hardware version:</translation>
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
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Wyszukiwanie portu</source>
        <comment>IDS_9</comment>
        <translation>Searching port</translation>
    </message>
    <message>
        <source>Port zamknięty</source>
        <comment>IDS_4</comment>
        <translation>Port closed</translation>
    </message>
    <message>
        <source>Port otwarty</source>
        <comment>IDS_5</comment>
        <translation>Port open</translation>
    </message>
    <message>
        <source>Rozłączony</source>
        <comment>IDS_6</comment>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Połączony</source>
        <comment>IDS_7</comment>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Nie znaleziono urządzenia</source>
        <comment>IDS_8</comment>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>Sterownik wirtualny (w programie)</source>
        <translation>Virtual controller (in the program)</translation>
    </message>
</context>
<context>
    <name>TFormSym</name>
    <message>
        <source>Komenda</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Program (tablica)</source>
        <translation>Program (table)</translation>
    </message>
    <message>
        <source>Program nie jest skompilowany albo zmieniono go od ostatniej kompilacji: skompiluj go (F7).</source>
        <translation>The program is not compiled or has changed since the last compilation: compile it (F7).</translation>
    </message>
    <message>
        <source>Instrukcja %1</source>
        <translation>Instruction %1</translation>
    </message>
    <message>
        <source>Linia %1:</source>
        <translation>Line %1:</translation>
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
        <source>Błąd zapisu pozycji w pamięci sterownika (kod 0x%1). Spróbuj ponownie</source>
        <translation>Positions could not be written to the controller memory (code 0x%1). Try again</translation>
    </message>
    <message>
        <source>Błąd programowania (komunikacja przerwana).</source>
        <translation>Programming error (communication broken).</translation>
    </message>
    <message>
        <source>Przerwij</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Przerywa przesyłanie; bank w sterowniku zostaje niekompletny.</source>
        <translation>Aborts the transfer; the bank in the controller is left incomplete.</translation>
    </message>
    <message>
        <source>Błąd programowania: sterownik zgłosił koniec po %1 z %2 elementów. Bank jest niekompletny, wyślij ponownie.</source>
        <translation>Programming error: the controller reported the end after %1 of %2 items. The bank is incomplete, send again.</translation>
    </message>
    <message>
        <source>Błąd programowania: sterownik zażądał elementu %1, a wysyłanych jest %2. Przesyłanie przerwane, wyślij ponownie.</source>
        <translation>Programming error: the controller asked for item %1, but only %2 are being sent. Transfer aborted, send again.</translation>
    </message>
    <message>
        <source>Błąd programowania: sterownik wciąż żąda elementu %1/%2. Przesyłanie przerwane, sprawdź połączenie i wyślij ponownie.</source>
        <translation>Programming error: the controller keeps asking for item %1/%2. Transfer aborted, check the connection and send again.</translation>
    </message>
    <message>
        <source>Błąd programowania: przesyłanie trwa dłużej, niż pozwala łącze (ponad %1 s). Przerwano, sprawdź połączenie i wyślij ponownie.</source>
        <translation>Programming error: the transfer takes longer than the link allows (over %1 s). Aborted, check the connection and send again.</translation>
    </message>
    <message>
        <source>Przesyłanie przerwane. Bank w sterowniku jest niekompletny: wyślij ponownie przed uruchomieniem programu.</source>
        <translation>Transfer aborted. The bank in the controller is incomplete: send again before starting the program.</translation>
    </message>
    <message>
        <source>Przesyłanie przerwane przez STOP. Bank w sterowniku jest niekompletny: wyślij ponownie przed uruchomieniem programu.</source>
        <translation>Transfer aborted by STOP. The bank in the controller is incomplete: send again before starting the program.</translation>
    </message>
</context>
<context>
    <name>TTHelp_SelectRegister</name>
    <message>
        <source>Wybierz rejestr / zmienną</source>
        <translation>Select register / variable</translation>
    </message>
    <message>
        <source>Rejestr / zmienna</source>
        <translation>Register / variable</translation>
    </message>
    <message>
        <source>Pamięć użytkownika</source>
        <translation>User memory</translation>
    </message>
    <message>
        <source>Rejestr/zmienna</source>
        <translation>Register/variable</translation>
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
<context>
    <name>console::TFMain</name>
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
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Urządzenie posiada starszę wersję oprogramowania (firmware).
Konieczna jest aktualizacja oprogramowania urządzenia by poprawnie współpracowało z tą wersją programu PC.</source>
        <translation>The device has an older software (firmware) version.
The device software must be updated to work correctly with this version of the PC program.</translation>
    </message>
    <message>
        <source>Ustawienia odczytane ze sterownika.</source>
        <comment>IDS_200</comment>
        <translation>Settings read from the controller.</translation>
    </message>
    <message>
        <source>Odczyt ustawień</source>
        <comment>IDS_201</comment>
        <translation>Reading settings</translation>
    </message>
    <message>
        <source>Ustawienia zapisane w sterowniku.</source>
        <comment>IDS_191</comment>
        <translation>Settings saved in the controller.</translation>
    </message>
    <message>
        <source>Zapis ustawień</source>
        <comment>IDS_192</comment>
        <translation>Writing settings</translation>
    </message>
    <message>
        <source>Zapisano ustawienia uruchamiania programu.</source>
        <comment>IDS_197</comment>
        <translation>Program start settings saved.</translation>
    </message>
    <message>
        <source>Przywrócono ustawienia fabryczne.</source>
        <comment>IDS_194</comment>
        <translation>Factory settings restored.</translation>
    </message>
    <message>
        <source>Połączono z </source>
        <comment>IDS_168</comment>
        <translation>Connected to </translation>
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
        <source>Ustawienia zapisane w sterowniku</source>
        <comment>IDS_190</comment>
        <translation>Settings saved in the controller</translation>
    </message>
    <message>
        <source>Sterownik odpowiedział dopiero po przerwie, więc niepotwierdzony start programu mógł zostać wykonany z opóźnieniem. Program i wszystkie osie zatrzymano. Sprawdź położenie osi i uruchom program ponownie.</source>
        <translation>The controller answered only after a silence, so an unconfirmed program start may have been carried out late. The program and all axes were stopped. Check the axis positions and start the program again.</translation>
    </message>
    <message>
        <source>Sterownik odpowiedział dopiero po przerwie, więc niepotwierdzone polecenie ruchu mogło zostać wykonane z opóźnieniem. Osie %1 zatrzymano. Sprawdź ich położenie, zanim wydasz polecenie ponownie.</source>
        <translation>The controller answered only after a silence, so an unconfirmed motion command may have been carried out late. Axes %1 were stopped. Check their positions before you give the command again.</translation>
    </message>
    <message>
        <source>Ruch zatrzymany</source>
        <translation>Motion stopped</translation>
    </message>
    <message>
        <source>Sterownik mógł nie przyjąć ostatnich parametrów rampy, więc zapis mógłby je cofnąć. Odczytaj ustawienia („Odczytaj”), potem zapisz.</source>
        <translation>The controller may not have taken the last ramp parameters, so a write could undo them. Read the settings (&quot;Read&quot;), then write.</translation>
    </message>
    <message>
        <source>Brak połączenia ze sterownikiem: ustawienia nie zostały wysłane. Połącz się i spróbuj ponownie.</source>
        <translation>No connection to the controller: the settings were not sent. Connect and try again.</translation>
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
    <message>
        <source>Wyłączony</source>
        <comment>IDS_298</comment>
        <translation>Off</translation>
    </message>
    <message>
        <source>Włączony</source>
        <comment>IDS_299</comment>
        <translation>On</translation>
    </message>
    <message>
        <source>Tryb predkosci</source>
        <comment>IDS_300</comment>
        <translation>Speed mode</translation>
    </message>
    <message>
        <source>Tryb pozycji </source>
        <comment>IDS_301</comment>
        <translation>Position mode </translation>
    </message>
    <message>
        <source>Pozycja osiągnięta </source>
        <comment>IDS_302</comment>
        <translation>Position reached </translation>
    </message>
    <message>
        <source>Błąd pozycji </source>
        <comment>IDS_305</comment>
        <translation>Position error </translation>
    </message>
    <message>
        <source>Bazowanie </source>
        <comment>IDS_303</comment>
        <translation>Homing </translation>
    </message>
    <message>
        <source>Przeciążenie </source>
        <comment>IDS_306</comment>
        <translation>Overload </translation>
    </message>
    <message>
        <source>Korekcja pozycji </source>
        <comment>IDS_304</comment>
        <translation>Position correction </translation>
    </message>
    <message>
        <source>Limit L</source>
        <translation>Limit L</translation>
    </message>
    <message>
        <source>Limit R</source>
        <translation>Limit R</translation>
    </message>
    <message>
        <source>Interp. liniowa</source>
        <translation>Linear interp.</translation>
    </message>
    <message>
        <source>Interp. kołowa</source>
        <translation>Circular interp.</translation>
    </message>
    <message>
        <source>Błąd</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Program wyłączony</source>
        <comment>IDS_274</comment>
        <translation>Program off</translation>
    </message>
    <message>
        <source>Program uruchomiony</source>
        <comment>IDS_275</comment>
        <translation>Program running</translation>
    </message>
    <message>
        <source>Program wstrzymany</source>
        <comment>IDS_276</comment>
        <translation>Program paused</translation>
    </message>
    <message>
        <source>Błąd </source>
        <comment>IDS_277</comment>
        <translation>Error </translation>
    </message>
    <message>
        <source>Błąd MODBUS: </source>
        <translation>MODBUS error: </translation>
    </message>
    <message>
        <source>Błędna funkcja (kod 1)</source>
        <translation>Illegal function (code 1)</translation>
    </message>
    <message>
        <source>Nieistniejący rejestr (kod 2)</source>
        <translation>No such register (code 2)</translation>
    </message>
    <message>
        <source>Zakres wartości (kod 3)</source>
        <translation>Value out of range (code 3)</translation>
    </message>
    <message>
        <source>Brak odpowiedzi (TIMEOUT)</source>
        <translation>No answer (TIMEOUT)</translation>
    </message>
    <message>
        <source>UWAGA: Ograniczono prędkość do maksymalnej w osiach: </source>
        <comment>IDS_183</comment>
        <translation>WARNING: speed limited to the maximum in axes: </translation>
    </message>
    <message>
        <source>Symulacja wejscia</source>
        <comment>IDS_187</comment>
        <translation>Input simulation</translation>
    </message>
    <message>
        <source>Symulacja wyjścia</source>
        <comment>IDS_188</comment>
        <translation>Output simulation</translation>
    </message>
    <message>
        <source>Rejestr użytkownika zapisany</source>
        <comment>IDS_189</comment>
        <translation>User register written</translation>
    </message>
    <message>
        <source>Adres rejestru poza zakresem pamieci</source>
        <translation>Register address outside the memory</translation>
    </message>
    <message>
        <source>Rejestry 1000...1999 odczytane z pamięci nieulotnej.</source>
        <translation>Registers 1000...1999 read from non-volatile memory.</translation>
    </message>
    <message>
        <source>Błąd. Zapis nie może odbywac się częściej niż co 1 sek.</source>
        <translation>Error. Saving cannot happen more often than once a second.</translation>
    </message>
    <message>
        <source>Rejestry 1000...1999 zresetowane do wartości 0.</source>
        <translation>Registers 1000...1999 reset to 0.</translation>
    </message>
    <message>
        <source>Błąd zapisu do pamięci nieulotnej.</source>
        <translation>Error writing non-volatile memory.</translation>
    </message>
    <message>
        <source>Rejestry 1000...1999 zapisane do pamięci nieulotnej.</source>
        <translation>Registers 1000...1999 saved to non-volatile memory.</translation>
    </message>
    <message>
        <source>Rejestry 1000...1999 są takie same jak w pamięci nieulotnej.</source>
        <translation>Registers 1000...1999 are the same as in non-volatile memory.</translation>
    </message>
    <message>
        <source>Wyjście EN aktywowane</source>
        <comment>IDS_172</comment>
        <translation>EN output activated</translation>
    </message>
    <message>
        <source>Wyjście EN zdezaktywowane</source>
        <comment>IDS_173</comment>
        <translation>EN output deactivated</translation>
    </message>
    <message>
        <source>Napęd zatrzymany</source>
        <comment>IDS_174</comment>
        <translation>Drive stopped</translation>
    </message>
    <message>
        <source>Pozycja zresetowana</source>
        <comment>IDS_175</comment>
        <translation>Position reset</translation>
    </message>
    <message>
        <source>Parametry ruchu ustawione</source>
        <comment>IDS_176</comment>
        <translation>Motion parameters set</translation>
    </message>
    <message>
        <source>UWAGA: Przekroczona prędkość maksymalna w osiach: </source>
        <comment>IDS_177</comment>
        <translation>WARNING: maximum speed exceeded in axes: </translation>
    </message>
    <message>
        <source>Pozycja względna zadana</source>
        <comment>IDS_180</comment>
        <translation>Relative position set</translation>
    </message>
    <message>
        <source>Pozycja absolutna zadana</source>
        <comment>IDS_181</comment>
        <translation>Absolute position set</translation>
    </message>
    <message>
        <source>Prędkość absolutna zadana</source>
        <comment>IDS_182</comment>
        <translation>Absolute speed set</translation>
    </message>
    <message>
        <source>Prędkość względna zadana</source>
        <comment>IDS_184</comment>
        <translation>Relative speed set</translation>
    </message>
    <message>
        <source>Bazowanie zadane</source>
        <comment>IDS_186</comment>
        <translation>Homing started</translation>
    </message>
    <message>
        <source>Zapisano ustawienia uruchamiania programu</source>
        <comment>IDS_196</comment>
        <translation>Program start settings saved</translation>
    </message>
    <message>
        <source>Przywrócono ustawienia fabryczne</source>
        <comment>IDS_193</comment>
        <translation>Factory settings restored</translation>
    </message>
    <message>
        <source>identyfikacja sterownika</source>
        <translation>controller identification</translation>
    </message>
    <message>
        <source>odczyt ustawień</source>
        <translation>settings read</translation>
    </message>
    <message>
        <source>zapis ustawień</source>
        <translation>settings write</translation>
    </message>
    <message>
        <source>włączenie wyjścia ENABLE</source>
        <translation>ENABLE output on</translation>
    </message>
    <message>
        <source>wyłączenie wyjścia ENABLE</source>
        <translation>ENABLE output off</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>STOP</translation>
    </message>
    <message>
        <source>zerowanie pozycji</source>
        <translation>position zeroing</translation>
    </message>
    <message>
        <source>parametry rampy</source>
        <translation>ramp parameters</translation>
    </message>
    <message>
        <source>pozycja względna</source>
        <translation>relative position</translation>
    </message>
    <message>
        <source>pozycja absolutna</source>
        <translation>absolute position</translation>
    </message>
    <message>
        <source>prędkość absolutna</source>
        <translation>absolute speed</translation>
    </message>
    <message>
        <source>prędkość względna</source>
        <translation>relative speed</translation>
    </message>
    <message>
        <source>bazowanie</source>
        <translation>homing</translation>
    </message>
    <message>
        <source>uruchomienie programu</source>
        <translation>program start</translation>
    </message>
    <message>
        <source>wstrzymanie programu</source>
        <translation>program pause</translation>
    </message>
    <message>
        <source>zakończenie programu</source>
        <translation>program stop</translation>
    </message>
    <message>
        <source>zapis rejestru użytkownika</source>
        <translation>user register write</translation>
    </message>
    <message>
        <source>pamięć nieulotna rejestrów</source>
        <translation>register non-volatile memory</translation>
    </message>
    <message>
        <source>Pominięto odpowiedź sterownika (kod %1), o którą studio nie prosiło.</source>
        <translation>Ignored a controller reply (code %1) that the studio did not ask for.</translation>
    </message>
    <message>
        <source>Zapis ustawień przerwany: sterownik przysłał nieoczekiwaną odpowiedź, ustawienia w sterowniku mogą być niekompletne. Zapisz je ponownie („Zapisz”).</source>
        <translation>Writing the settings was interrupted: the controller sent an unexpected reply, the settings in the controller may be incomplete. Write them again (&quot;Write&quot;).</translation>
    </message>
    <message>
        <source>Połączenie utracone w trakcie zapisu ustawień: ustawienia w sterowniku mogą być niekompletne. Po połączeniu zapisz je ponownie („Zapisz”).</source>
        <translation>Connection lost while writing the settings: the settings in the controller may be incomplete. Once connected, write them again (&quot;Write&quot;).</translation>
    </message>
    <message>
        <source>Zamknięcie programu</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <source>Przebiegi</source>
        <translation>Trends</translation>
    </message>
</context>
<context>
    <name>ctl::ControllerSession</name>
    <message>
        <source>no controller answers on %1: check the cable, the controller&apos;s power, the port and the baud rate</source>
        <translation>no controller answers on %1: check the cable, the controller&apos;s power, the port and the baud rate</translation>
    </message>
    <message>
        <source>the controller on %1 stopped answering: check the cable and the controller&apos;s power, then try again</source>
        <translation>the controller on %1 stopped answering: check the cable and the controller&apos;s power, then try again</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>lost the link to the controller on %1: it stopped answering. Check the cable and the controller&apos;s power, then try again</source>
        <translation>lost the link to the controller on %1: it stopped answering. Check the cable and the controller&apos;s power, then try again</translation>
    </message>
    <message>
        <source>the controller on %1 did not answer %2</source>
        <translation>the controller on %1 did not answer %2</translation>
    </message>
    <message>
        <source>; it may have carried it out, check its state</source>
        <translation>; it may have carried it out, check its state</translation>
    </message>
    <message>
        <source>. Check the cable and the controller&apos;s power, then try again</source>
        <translation>. Check the cable and the controller&apos;s power, then try again</translation>
    </message>
    <message>
        <source>the link to %1 refused %2: the controller is not connected</source>
        <translation>the link to %1 refused %2: the controller is not connected</translation>
    </message>
    <message>
        <source>the controller on %1 answered only after a silence; the commands it may have run late were stopped. Check its state before trying again</source>
        <translation>the controller on %1 answered only after a silence; the commands it may have run late were stopped. Check its state before trying again</translation>
    </message>
    <message>
        <source> (the axes were stopped)</source>
        <translation> (the axes were stopped)</translation>
    </message>
    <message>
        <source>the USB link</source>
        <translation>the USB link</translation>
    </message>
    <message>
        <source>%1 at %2 baud</source>
        <translation>%1 at %2 baud</translation>
    </message>
    <message>
        <source>no QTR316 found on the USB link: plug it in and check that you may use its device (udev rule for hidraw)</source>
        <translation>no QTR316 found on the USB link: plug it in and check that you may use its device (udev rule for hidraw)</translation>
    </message>
    <message>
        <source>the settings could not be prepared for writing</source>
        <translation>the settings could not be prepared for writing</translation>
    </message>
    <message>
        <source>reading the settings from the controller on %1 stopped: it sent an incomplete or unexpected reply. Try again</source>
        <translation>reading the settings from the controller on %1 stopped: it sent an incomplete or unexpected reply. Try again</translation>
    </message>
    <message>
        <source>writing the settings to the controller on %1 stopped: it sent an unexpected reply, so its settings may be incomplete. Restore again</source>
        <translation>writing the settings to the controller on %1 stopped: it sent an unexpected reply, so its settings may be incomplete. Restore again</translation>
    </message>
    <message>
        <source>the stop could not be sent on %1: the port is closed</source>
        <translation>the stop could not be sent on %1: the port is closed</translation>
    </message>
</context>
</TS>
