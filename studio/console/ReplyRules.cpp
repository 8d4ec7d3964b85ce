/*
 * Turns controller replies into what the console shows. It decides which reply codes count as
 * acknowledgements of a sent command, and which status-bar text a reply gives. It also names a
 * command for messages and sets the order of the polling steps. All texts go through one
 * translation context so they match the console's other messages. Replies are byte spans whose
 * first byte is the command code. Some replies carry one result byte after it, and a reply too
 * short to hold that byte gives no text.
 */
#include "ReplyRules.h"

#include <QCoreApplication>

#include "AxisDisplay.h"
#include "Codes.h"
#include "SettingsChains.h"

using devlink::Cmd;

namespace {

// The console's texts, in its context; written as Texts::tr so that the
// translation tools find them.
struct Texts {
  Q_DECLARE_TR_FUNCTIONS(console::TFMain)
};

// Returns the result byte that follows the command code, or nothing when the reply has only the
// code or is empty.
std::optional<std::uint8_t> Byte1(std::span<const std::uint8_t> reply) {
  if (reply.size() < 2) return std::nullopt;
  return reply[1];
}

// Speed commands answer with the axes whose speed was cut to the maximum.
std::optional<QString> SpeedText(std::span<const std::uint8_t> reply, const QString& ok) {
  // Speed and homing replies put the axes whose speed was limited into the result byte. 0 gives
  // the plain confirmation; any other mask gives the warning followed by AxisList's text for that
  // mask.
  const auto mask = Byte1(reply);
  if (!mask) return std::nullopt;
  if (*mask == 0) return ok;
  return Texts::tr("UWAGA: Ograniczono prędkość do maksymalnej w osiach: ", "IDS_183") + AxisList(*mask);
}

}  // namespace

bool ReplyAcknowledges(std::uint8_t code) {
  const Cmd c = static_cast<Cmd>(code);
  // Every code counts as an acknowledgement except the two status polls and the replies the
  // settings read/write chains consume.
  return c != Cmd::PollIoStatus && c != Cmd::PollAxisStatus && !SettingsChains::IsChainReply(code);
}

std::optional<QString> ReplyStatusText(std::span<const std::uint8_t> reply) {
  // An empty reply has no code to switch on.
  if (reply.empty()) return std::nullopt;
  switch (static_cast<Cmd>(reply[0])) {
    case Cmd::SimulateInputs: return Texts::tr("Symulacja wejscia", "IDS_187");
    case Cmd::ForceOutputs: return Texts::tr("Symulacja wyjścia", "IDS_188");
    case Cmd::WriteUserRegister: {
      const auto result = Byte1(reply);
      if (!result) return std::nullopt;
      return *result == 0 ? Texts::tr("Rejestr użytkownika zapisany", "IDS_189")
                          : Texts::tr("Adres rejestru poza zakresem pamieci");
    }
    case Cmd::RetentiveMemory: {
      using devlink::RetentiveResult;
      const auto result = Byte1(reply);
      if (!result) return std::nullopt;
      // A result byte that names none of the listed results gives no text.
      switch (static_cast<RetentiveResult>(*result)) {
        case RetentiveResult::Read: return Texts::tr("Rejestry 1000...1999 odczytane z pamięci nieulotnej.");
        case RetentiveResult::TooSoon: return Texts::tr("Błąd. Zapis nie może odbywac się częściej niż co 1 sek.");
        case RetentiveResult::Reset: return Texts::tr("Rejestry 1000...1999 zresetowane do wartości 0.");
        case RetentiveResult::WriteError: return Texts::tr("Błąd zapisu do pamięci nieulotnej.");
        case RetentiveResult::Saved: return Texts::tr("Rejestry 1000...1999 zapisane do pamięci nieulotnej.");
        case RetentiveResult::AlreadyEqual: return Texts::tr("Rejestry 1000...1999 są takie same jak w pamięci nieulotnej.");
        default: return std::nullopt;
      }
    }
    case Cmd::EnableDrives: return Texts::tr("Wyjście EN aktywowane", "IDS_172");
    case Cmd::DisableDrives: return Texts::tr("Wyjście EN zdezaktywowane", "IDS_173");
    case Cmd::Stop: return Texts::tr("Napęd zatrzymany", "IDS_174");
    case Cmd::ZeroPosition: return Texts::tr("Pozycja zresetowana", "IDS_175");
    case Cmd::SetRamps: {
      const auto mask = Byte1(reply);
      if (!mask) return std::nullopt;
      // A non-zero mask means the maximum speed was exceeded in the axes it names. AxisList turns
      // the mask into their list.
      if (*mask == 0) return Texts::tr("Parametry ruchu ustawione", "IDS_176");
      return Texts::tr("UWAGA: Przekroczona prędkość maksymalna w osiach: ", "IDS_177") + AxisList(*mask);
    }
    case Cmd::MoveRelative: return Texts::tr("Pozycja względna zadana", "IDS_180");
    case Cmd::MoveAbsolute: return Texts::tr("Pozycja absolutna zadana", "IDS_181");
    case Cmd::SpeedAbsolute: return SpeedText(reply, Texts::tr("Prędkość absolutna zadana", "IDS_182"));
    case Cmd::SpeedRelative: return SpeedText(reply, Texts::tr("Prędkość względna zadana", "IDS_184"));
    case Cmd::Home: return SpeedText(reply, Texts::tr("Bazowanie zadane", "IDS_186"));
    case Cmd::WriteActivation: return Texts::tr("Zapisano ustawienia uruchamiania programu", "IDS_196");
    case Cmd::RestoreFactory: return Texts::tr("Przywrócono ustawienia fabryczne", "IDS_193");
    // Codes not listed here, such as the polls, leave the status text unchanged.
    default: return std::nullopt;
  }
}

QString CommandName(std::uint8_t code) {
  switch (static_cast<Cmd>(code)) {
    case Cmd::Identify: return Texts::tr("identyfikacja sterownika");
    case Cmd::ReadAxisBlock:
    case Cmd::ReadInputBlock:
    case Cmd::ReadAnalogBlock:
    case Cmd::ReadCommBlock:
    // All block reads and the activation read share one name, as do all writes below.
    case Cmd::ReadActivation: return Texts::tr("odczyt ustawień");
    case Cmd::WriteAxisBlock:
    case Cmd::WriteInputBlock:
    case Cmd::WriteAnalogBlock:
    case Cmd::WriteCommBlock:
    case Cmd::WriteActivation: return Texts::tr("zapis ustawień");
    case Cmd::EnableDrives: return Texts::tr("włączenie wyjścia ENABLE");
    case Cmd::DisableDrives: return Texts::tr("wyłączenie wyjścia ENABLE");
    case Cmd::Stop: return Texts::tr("STOP");
    case Cmd::ZeroPosition: return Texts::tr("zerowanie pozycji");
    case Cmd::SetRamps: return Texts::tr("parametry rampy");
    case Cmd::MoveRelative: return Texts::tr("pozycja względna");
    case Cmd::MoveAbsolute: return Texts::tr("pozycja absolutna");
    case Cmd::SpeedAbsolute: return Texts::tr("prędkość absolutna");
    case Cmd::SpeedRelative: return Texts::tr("prędkość względna");
    case Cmd::Home: return Texts::tr("bazowanie");
    case Cmd::StartProgram: return Texts::tr("uruchomienie programu");
    case Cmd::PauseProgram: return Texts::tr("wstrzymanie programu");
    case Cmd::StopProgram: return Texts::tr("zakończenie programu");
    case Cmd::WriteUserRegister: return Texts::tr("zapis rejestru użytkownika");
    case Cmd::RetentiveMemory: return Texts::tr("pamięć nieulotna rejestrów");
    // Unknown codes show as two hex digits with a lower-case "0x" prefix. Code 0x5a formats as
    // "5a", toUpper makes "0X5A", and the replace gives "0x5A".
    default: return QString("0x%1").arg(code, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
  }
}

int NextPollStep(int step, bool userRegisterPageActive, bool editorVisible) {
  // Step 0 always leads to step 1. Step 1 goes to step 2 when the user-register page is active,
  // else to step 3 when the editor is visible, else back to 0. With both flags set the cycle is 0,
  // 1, 2, 3, 0; with neither it is 0, 1, 0. Step 3 and any unknown step restart at 0.
  switch (step) {
    case 0: return 1;
    case 1: return userRegisterPageActive ? 2 : editorVisible ? 3 : 0;
    case 2: return editorVisible ? 3 : 0;
    default: return 0;
  }
}
