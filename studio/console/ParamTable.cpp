/*
 * Holds the fixed parameter definitions for axes, digital inputs, analog inputs and ports, and the
 * editable values built from them. Each Param points at its definition in these static tables, so
 * values share definitions and compare them by address. DeviceParams keeps groups of each kind,
 * and Reset rebuilds them with FreshGroup. Find locates a value by kind, group and key. Set checks
 * only the form of a new text and drops the exact number that BlocksToParams stored, so the edited
 * text is what converts next. Declared ranges are enforced later, when the values are converted to
 * blocks.
 */
#include "ParamTable.h"

#include <algorithm>

#include "NumberFormat.h"

namespace params {

namespace {

// There are twenty-one options, and a home input byte is the index of its name here: ENC1C is 8
// and OFF is 20.
const std::vector<const char*> kHomeInputs = {"IN1",   "IN2",   "IN3",   "IN4",   "IN5",   "IN6",   "IN7",
                                              "IN8",   "ENC1C", "ENC1B", "ENC1A", "ENC2C", "ENC2B", "ENC2A",
                                              "ENC3C", "ENC3B", "ENC3A", "ENC4C", "ENC4B", "ENC4A", "OFF"};

// QT_TRANSLATE_NOOP only marks the text for translation in the context "ParamTable" and yields the
// literal itself.
const char* const kLimitHelp = QT_TRANSLATE_NOOP("ParamTable", "Programowy limit pozycji. Ustawienie 0 powoduje wyłączenie limitu");
const char* const kHomeInputHelp = QT_TRANSLATE_NOOP("ParamTable", "UWAGA: Dla pracy z enkoderem nie należy wybierać wejść enkodera.");
const char* const kAnalogHelp = QT_TRANSLATE_NOOP("ParamTable", "Wartość jaką przyjmie zmienna AIN1 dla napięcia 0V.");

// Each entry holds the key, the type, the declared minimum and maximum, the options, and two
// translatable texts. A list byte is its option's index, so option order is what the controller
// reads. A range of 0..0 declares none.
const std::vector<ParamDef> kAxis = {
    {"UNIT", Type::List, 0, 0, {"imp", "obr", "st", "mm", "cm", "m"}, QT_TRANSLATE_NOOP("ParamTable", "Jednostki ruchu"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa jednostkę ruchu napędu:\n\timp - impulsy \n\tobr - obroty \n\tst  - stopnie \n\tmm  - milimetry "
       "\n\tcm  - centymetry \n\tm   - metry \n")},
    {"GEAR", Type::Real, 0.0001f, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Przelicznik impulsów na jednostkę."),
     QT_TRANSLATE_NOOP("ParamTable", "Określa ilość impulsów silnika na wybraną jednostkę ruchu. Przykładowo, gdy napęd wymaga podania 400 "
       "impulsów na przebycie 1mm należy tą wartość wprowadzić (dla jednostek mm).")},
    {"MOTRES", Type::Int, 0, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Ilość impulsów silnika na obrót"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa ilość impulsów które trzeba wygenerować, by silnik wykonał pełen obrót.")},
    {"ENCRES", Type::Int, 0, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Ilość impulsów enkodera na obrót silnika"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa ilość impulsów z enkodera przypadającą na pełen obrót napędu, na którym enkoder jest "
       "zamontowany.\nUwaga - należy uwzględnić kwadraturę enkodera przemnażając rozdzielczość enkodera x "
       "4.\nPrzykładowo dla enkodera 400 działek należy wprowadzić wartość 1600.")},
    {"ENCOFFS", Type::Int, -32768, 65535, {}, QT_TRANSLATE_NOOP("ParamTable", "Domyślna wartość enkodera po resecie"), QT_TRANSLATE_NOOP("ParamTable", "Wartość enkodera po resecie ")},
    {"HOME", Type::List, 0, 0, {"HOME0", "HOME1", "HOME2", "HOME3", "HOME4"}, QT_TRANSLATE_NOOP("ParamTable", "Tryb bazowania"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa sposób bazowania napędu:\n\tHOME0 - bazowanie proste (zatrzymanie po dojeździe do czujnika)\n "
       "\tHOME1 - bazowanie precyzyjne tryb 1 (dojazd do czujnika i powolny odjazd )\n \tHOME2 - bazowanie "
       "precyzyjne tryb 2 (dojazd do czujnika i powolny przejazd za czujnik)\n \tHOME3 - bazowanie enkoder tryb 1 "
       "(dojazd do mechanicznej blokady i powrót do kanału C)\n \tHOME4 - bazowanie enkoder tryb 2 (dojazd do "
       "krańcówki i powrót do kanału C)")},
    {"LIMIT", Type::List, 0, 0, {"OFF", "KL", "KR", "KL+KR"}, QT_TRANSLATE_NOOP("ParamTable", "Kontrola skrajnych pozycji"),
     QT_TRANSLATE_NOOP("ParamTable", "Ustawienie sygnałów krańcówych ograniczających ruch napędu w skrajnych pozycjach, gdzie KL- krańcówka "
       "LEWA, KR-krańcówka PRAWA:\n\tKL - ograniczenie pozycji względem sygnału z krancówki LEWEJ (ruch napędu w "
       "stronę ZMNIEJSZANIA pozycji)\n    KR - ograniczenie pozycji względem sygnału z krancówki PRAWEJ (ruch "
       "napędu w stronę ZWIĘKSZANIA pozycji)\n\tKL+KR - ograniczenie pozycji względem sygnału z krancówki LEWEJ I "
       "PRAWEJ")},
    {"LIMIT_L", Type::Real, 0, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Programowy limit pozycji."), kLimitHelp},
    {"LIMIT_R", Type::Real, 0, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Programowy limit pozycji."), kLimitHelp},
    {"HOME_KL", Type::List, 0, 0, kHomeInputs, QT_TRANSLATE_NOOP("ParamTable", "Wejście sygnału bazowania lewego"), kHomeInputHelp},
    {"HOME_KR", Type::List, 0, 0, kHomeInputs, QT_TRANSLATE_NOOP("ParamTable", "Wejście sygnału bazowania prawego"), kHomeInputHelp},
    {"POSCTR", Type::List, 0, 0, {"OFF", "ENCODER", "ENCFOLLOW"}, QT_TRANSLATE_NOOP("ParamTable", "Kontroli pozycji silnika"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa sposób kontroli pozycji silnika:\n\tOFF - brak kontroli pozycji\n\tENCODER - kontrola pozcyji "
       "za pomocą enkodera\n\tENCFOLLOW-nadążanie za pozycją z enkodera")},
    {"ERRCTR", Type::List, 0, 0, {"NONE", "ERRMODE 0", "ERRMODE 1", "ERRMODE 2"},
     QT_TRANSLATE_NOOP("ParamTable", "Reakcja na wykrycie zatrzymania napędu"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa sposób zachowania sterownika w przypadku wykrycia utraty kroku. Opcja dostępna tylko dla trybu "
       "kontroli pozycji z enkodera:\n\tNONE - brak reakcji\n\tERRMODE 0 = zatrzymanie napędu, status "
       "napędu(StatMX) = M_POS_ERROR\n\tERRMODE 1 = ERRMODE 0 + zatrzymanie programu \n\tERRMODE 2 = ERRMODE 1 + "
       "włączenie wyjścia OUT8")},
    {"ERR_TIME", Type::Real, 0, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Czas (ms) zablokowania sterownika do błędu"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa czas (w milisekundach), dla zablokowanego napędu, po którym następuje sygnalizacja błędu "
       "pozycji.")},
    {"KP", Type::Int, 0, 9999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Wzmocnienie regulatora pozycji"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa wzmocnienie regulatora pozycji dla trybu kontroli pozycji z enkodera. Im większa wartość tym "
       "szybsze ustalenie pozycji po utracie kroku.")},
    {"KP_SPEED", Type::Real, 0, 100, {}, QT_TRANSLATE_NOOP("ParamTable", "Procent predkosci maks. korekcji pozycji"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa procent zadanej prędkości maksymnalnej (VMax) do którego ograniczona zostanie prędkość podczas "
       "korekcji pozycji. ")},
};

// Each input group holds these two values; IO_FILTER's byte runs from 0 for 10ms up to 5 for 1s.
const std::vector<ParamDef> kInput = {
    {"IO_FILTER", Type::List, 0, 0, {"10ms", "50ms", "100ms", "250ms", "500ms", "1s"}, QT_TRANSLATE_NOOP("ParamTable", "Poziom filtracji wejścia"),
     QT_TRANSLATE_NOOP("ParamTable", "Minimalny czas jaki musi byc podany na wejście by je aktywować ")},
    {"IO_LEVEL", Type::List, 0, 0, {"HIGH", "LOW"}, QT_TRANSLATE_NOOP("ParamTable", "Poziom sterowania wejścia "),
     QT_TRANSLATE_NOOP("ParamTable", "Poziom sygnału (0-LOW lub 24V-HIGH)  podany na wejście oznaczający stan wysoki (1) ")},
};

// Each edited text must lie within -999999..999999 when converted.
const std::vector<ParamDef> kAnalog = {
    {"AIN_LOVAL", Type::Real, -999999, 999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Wartość dla sygnału wejściowego 0V"), kAnalogHelp},
    {"AIN_HIVAL", Type::Real, -999999, 999999, {}, QT_TRANSLATE_NOOP("ParamTable", "Wartość dla sygnału wejściowego 10V"), kAnalogHelp},
};

// ParamsToBlocks does not read port values into the blocks. COM_BAUD's options are the rates of
// kBaudRates as text, in the same order.
const std::vector<ParamDef> kPort = {
    {"COM_BAUD", Type::List, 0, 0, {"9600", "19200", "38400", "57600", "115200"}, QT_TRANSLATE_NOOP("ParamTable", "Prędkość transmisji"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa prędkość transmisji połączenia szeregowego.")},
    {"COM_ID", Type::Int, 1, 127, {}, QT_TRANSLATE_NOOP("ParamTable", "Adres slave urządzenia"),
     QT_TRANSLATE_NOOP("ParamTable", "Określa adres slave urządzenia do połączenia z urządzeniem MASTER\n\t\t\t\t\t\t\t\t UWAGA: Adres "
       "urządzenia jest ustawiany portem COM1. Parametr COM_ID dla portu COM2 jest pomijany. ")},
};

Group FreshGroup(GroupKind kind) {
  Group g;
  // List values start empty, which Shown displays as the first option but which OptionIndex
  // matches to nothing, so a fresh list writes back the byte the blocks held. Numbers start at "0"
  // with no exact.
  for (const ParamDef& def : Template(kind)) g.push_back({&def, def.type == Type::List ? "" : "0", std::nullopt});
  return g;
}

}  // namespace

// Port, and any value outside the enum, falls through to kPort.
const std::vector<ParamDef>& Template(GroupKind kind) {
  switch (kind) {
    case GroupKind::Axis: return kAxis;
    case GroupKind::Input: return kInput;
    case GroupKind::Analog: return kAnalog;
    case GroupKind::Port: break;
  }
  return kPort;
}

// The counts are 4 axes, 20 inputs, 2 analog inputs and 2 ports; Find and CopyGroup use them to
// reject a group index.
int GroupCount(GroupKind kind) {
  switch (kind) {
    case GroupKind::Axis: return 4;
    case GroupKind::Input: return 20;
    case GroupKind::Analog: return 2;
    case GroupKind::Port: break;
  }
  return 2;
}

std::string GroupName(GroupKind kind, int group) {
  // Groups are 0-based and names 1-based: axis 0 is "M1", input 19 is "IN20".
  const std::string n = std::to_string(group + 1);
  switch (kind) {
    case GroupKind::Axis: return "M" + n;
    case GroupKind::Input: return "IN" + n;
    case GroupKind::Analog: return "AIN" + n;
    case GroupKind::Port: break;
  }
  return "COM" + n;
}

int OptionIndex(const ParamDef& def, std::string_view text) {
  // The match is exact and case-sensitive, and the first equal option wins.
  for (std::size_t i = 0; i < def.options.size(); ++i)
    if (text == def.options[i]) return static_cast<int>(i);
  return -1;
}

// Only the form is checked here. "10000000" is valid text for MOTRES, but it fails MOTRES's
// declared range when converted to blocks.
bool IsValueValid(const ParamDef& def, std::string_view text) {
  switch (def.type) {
    case Type::List: return OptionIndex(def, text) >= 0;
    case Type::Int: {
      long v = 0;
      return numfmt::ParseInt(text, v);
    }
    case Type::Real: {
      double v = 0;
      return numfmt::ParseRealEitherSign(text, v);
    }
  }
  // This is reached only for a type outside the enum.
  return false;
}

std::string Param::Shown() const {
  // The substitution is for display only; the stored value stays empty.
  if (def && def->type == Type::List && value.empty() && !def->options.empty()) return def->options[0];
  return value;
}

void DeviceParams::Reset() {
  // Every value returns to its fresh state, including losing its exact number.
  for (auto& g : axes_) g = FreshGroup(GroupKind::Axis);
  for (auto& g : inputs_) g = FreshGroup(GroupKind::Input);
  for (auto& g : analog_) g = FreshGroup(GroupKind::Analog);
  for (auto& g : ports_) g = FreshGroup(GroupKind::Port);
}

Group& DeviceParams::At(GroupKind kind, int group) {
  // Casting away const on the result is allowed because this overload runs only on a non-const
  // object.
  return const_cast<Group&>(static_cast<const DeviceParams*>(this)->At(kind, group));
}

const Group& DeviceParams::At(GroupKind kind, int group) const {
  switch (kind) {
    // .at throws std::out_of_range for a group index the array does not have.
    case GroupKind::Axis: return axes_.at(group);
    case GroupKind::Input: return inputs_.at(group);
    case GroupKind::Analog: return analog_.at(group);
    case GroupKind::Port: break;
  }
  return ports_.at(group);
}

Param* DeviceParams::Find(GroupKind kind, int group, std::string_view key) {
  return const_cast<Param*>(static_cast<const DeviceParams*>(this)->Find(kind, group, key));
}

const Param* DeviceParams::Find(GroupKind kind, int group, std::string_view key) const {
  // A group outside GroupCount is rejected here with nullptr, before At is reached.
  if (group < 0 || group >= GroupCount(kind)) return nullptr;
  // This is a linear search over the group's values; the key is compared as text with the
  // definition's key.
  for (const Param& p : At(kind, group))
    if (key == p.def->key) return &p;
  return nullptr;
}

SetResult DeviceParams::Set(GroupKind kind, int group, std::string_view key, std::string_view text) {
  Param* p = Find(kind, group, key);
  // Validity is checked before length, so a text that is both invalid and too long reports
  // Invalid.
  if (!p || !IsValueValid(*p->def, text)) return SetResult::Invalid;
  if (text.size() > kMaxValueLength) return SetResult::TooLong;
  const std::string value = p->def->type == Type::Real ? numfmt::WithSystemSign(text) : std::string(text);
  // Re-entering the text already held keeps `exact`, so the controller's exact number still goes
  // back unchanged.
  if (value == p->value) return SetResult::Ok;
  p->value = value;
  // Any real change drops the exact number, so the next conversion parses the text and checks its
  // range.
  p->exact.reset();
  return SetResult::Ok;
}

bool DeviceParams::CopyGroup(GroupKind kind, int from, int to) {
  const int n = GroupCount(kind);
  // The same group, or an index outside GroupCount, copies nothing and returns false.
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return false;
  // The exact numbers are copied too; both groups come from the same template, so their values
  // point at the same definitions.
  At(kind, to) = At(kind, from);
  return true;
}

bool operator==(const DeviceParams& a, const DeviceParams& b) {
  auto same = [](const auto& x, const auto& y) {
    // The four-iterator std::equal also returns false when the lengths differ.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const Group& g, const Group& h) {
      return std::equal(g.begin(), g.end(), h.begin(), h.end(),
                        [](const Param& p, const Param& q) { return p.def == q.def && p.value == q.value && p.exact == q.exact; });
    });
  };
  // All four kinds must match, and exact takes part, so an edit that drops an exact number makes
  // otherwise equal sets unequal.
  return same(a.axes_, b.axes_) && same(a.inputs_, b.inputs_) && same(a.analog_, b.analog_) &&
         same(a.ports_, b.ports_);
}

}  // namespace params
