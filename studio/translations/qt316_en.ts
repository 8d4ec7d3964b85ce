<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
</TS>
