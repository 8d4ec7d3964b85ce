// kvlc end to end: a project in a temporary folder, the files it writes and
// its exit statuses.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Compiler.h"
#include "LargestProgram.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

namespace {

// Outcome of one kvlc run; status stays -1 when popen fails or the process ends other than by
// exit.
struct KvlcRun {
  int status = -1;
  std::string out, err;
};

class Kvlc : public testing::Test {
 protected:
  void SetUp() override {
    // A folder per process and test name keeps parallel runs and tests apart; anything left by an
    // earlier run is removed first.
    dir_ = fs::temp_directory_path() /
           ("kvlc_test_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }

  // Runs kvlc through the shell with env as a variable-assignment prefix; LC_ALL=C fixes the
  // locale so the decimal separator does not come from the host. Arguments are pasted as they are,
  // so callers quote every path.
  KvlcRun Kvl(const std::string& args, const std::string& env = "LC_ALL=C") const {
    KvlcRun r;
    const std::string errFile = Path("stderr.txt");
    // popen reads only stdout, so stderr is sent to a file in the test folder and read after the
    // process ends.
    const std::string cmd = env + " '" + KVLC_PATH + "' " + args + " 2>'" + errFile + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // A stderr file that cannot be read counts as empty output.
    r.err = kvl::ReadFileBytes(errFile).value_or("");
    return r;
  }

  fs::path dir_;
};

}  // namespace

TEST_F(Kvlc, CompilesAProjectAndWritesTheCompiledFile) {
  // CRLF lines using a definition, a label and a position; the label adds no record, so three
  // records result.
  Write("prog.prg", "SET LICZNIK = START\r\nMAIN:\r\nMOVEPTP @P1\r\nJUMP MAIN\r\n");
  Write("prog.prgdef", "// zak\xB3" "adka\r\n#START 5\r\n");
  // x marks an unused field; the two rows give the two positions the summary reports.
  Write("prog.csv", "POS0;x;x;x;x\r\nP1;1.5;2;x;x\r\n");
  const KvlcRun r = Kvl("'" + Path("prog.prg") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Definicje:\n"
            "Program:\n"
            "Linia 1: UWAGA Ustawiono zmienną : \"LICZNIK\"\n"
            "Rozmiar programu: komendy 3/4000, zmienne 1/128, etykiety 1/128, pozycje 2/200\n"
            "Kompilacja zakończona SUKCESEM\n");
  const auto kvc = kvl::ReadFileBytes(Path("prog.kvc"));
  ASSERT_TRUE(kvc.has_value());
  const kvl::CompiledProgram decoded = kvl::DecodeCompiledProgram(*kvc);
  EXPECT_EQ(decoded.status, kvl::CompiledFileStatus::Ok);
  EXPECT_EQ(decoded.image.count, 3);
  // Record 1 comes from the MOVEPTP line, the label having no record of its own.
  EXPECT_EQ(decoded.image.slots[1][0], 108);
  EXPECT_EQ(decoded.image.slots[1][4], 0x80);  // @P1 is position 1
  EXPECT_EQ(decoded.positions.Count(), 2);
  // The stored CRC equals one recomputed over the decoded image.
  EXPECT_EQ(decoded.image.crc, decoded.image.ComputeCrc());
}

TEST_F(Kvlc, WithoutPositionFileUsesTheNewEditorTable) {
  Write("a.prg", "MOVEPTP @POS0\nEND");  // LF-only lines are read too
  const KvlcRun r = Kvl("'" + Path("a.prg") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  // With no .csv beside the program the table holds one position, enough for @POS0.
  EXPECT_NE(r.out.find("pozycje 1/200"), std::string::npos);
  EXPECT_TRUE(fs::exists(Path("a.kvc")));
}

// A compile error exits 1 with its diagnostic on stdout and leaves no .kvc behind.
TEST_F(Kvlc, CompileErrorsExitOneAndWriteNothing) {
  Write("bad.prg", "SET X = 1\r\nJUMP NOWHERE\r\n");
  const KvlcRun r = Kvl("'" + Path("bad.prg") + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Linia 2: BŁĄD 25 Błędna lub nieistniejąca etykieta skoku\n"), std::string::npos);
  EXPECT_NE(r.out.find("Kompilacja zakończona BŁĘDEM\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("bad.kvc")));
}

TEST_F(Kvlc, EmptyProgramStillWritesItsFile) {
  Write("empty.prg", "");
  EXPECT_EQ(Kvl("'" + Path("empty.prg") + "'").status, 0);
  const auto kvc = kvl::ReadFileBytes(Path("empty.kvc"));
  ASSERT_TRUE(kvc.has_value());
  // The compiled file has a fixed size even with no instructions.
  ASSERT_EQ(kvc->size(), 67608u);
  EXPECT_EQ(static_cast<std::uint8_t>((*kvc)[64002]), 0xFF);
  EXPECT_EQ(static_cast<std::uint8_t>((*kvc)[64003]), 0xFF);
}

TEST_F(Kvlc, DecimalSeparatorFromOptionOrLocale) {
  Write("p.prg", "MOVEPTP @P1");
  Write("p.csv", "P1;10,5;x;x;x\r\n");
  // Under LC_ALL=C the comma in 10,5 is not accepted, so the run fails with status 1; the option
  // makes the same file compile.
  EXPECT_EQ(Kvl("'" + Path("p.prg") + "'").status, 1);
  EXPECT_EQ(Kvl("--decimal-separator=, '" + Path("p.prg") + "'").status, 0);
}

TEST_F(Kvlc, DumpPrintsEveryRecordWithItsLine) {
  Write("d.prg", "// head\r\nSET OUT1 = 1\r\nEND\r\n");
  const KvlcRun r = Kvl("--dump '" + Path("d.prg") + "'");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("0000  line 2      01 00 01 00 00 FE 00 00 80 3F F0 F0 00 00 00 00\n"), std::string::npos);
  EXPECT_NE(r.out.find("0001  line 3      0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"), std::string::npos);
}

TEST_F(Kvlc, UsageAndFileErrorsExitTwo) {
  // x.kvc is later passed as the program, whose output path would be the same file; the last check
  // shows no run touched it.
  Write("x.kvc", "END");
  Write("e.prg", "END");
  // An empty field and a six-field row make the position file fail to load, which is a file error
  // with status 2 rather than a compile error.
  Write("e.csv", "P1;;1;1;1\r\n");
  Write("s.prg", "END");
  Write("s.csv", "P1;1;1;1;1\r\nA;B;1;1;1;1\r\n");
  const std::pair<std::string, std::string> cases[] = {
      {"", "no PROGRAM given"},
      {"--bogus '" + Path("e.prg") + "'", "unknown option --bogus"},
      {"'--decimal-separator=;' '" + Path("e.prg") + "'", "--decimal-separator takes"},
      {"'" + Path("missing.prg") + "'", "no such file"},
      {"'" + Path("x.kvc") + "'", "would be overwritten"},
      {"'" + Path("e.prg") + "'", "line 1: empty field"},
      {"'" + Path("s.prg") + "'", "line 2: more than five fields"},
      {"'" + Path("e.prg") + "' '" + Path("x.kvc") + "'", "one PROGRAM only"},
  };
  for (const auto& [args, message] : cases) {
    const KvlcRun r = Kvl(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find(message), std::string::npos) << args << ": " << r.err;
    // A usage or file error prints nothing on stdout.
    EXPECT_TRUE(r.out.empty()) << args;
  }
  EXPECT_EQ(kvl::ReadFileBytes(Path("x.kvc")), "END");
}

// A folder where a sibling file is expected cannot be read: a plain usage
// error, where reading it once ended kvlc with an uncaught exception.
TEST_F(Kvlc, FolderInPlaceOfASiblingFileExitsTwo) {
  const std::pair<const char*, const char*> cases[] = {
      {"f.prgdef", "cannot read the definitions"},
      {"f.csv", "cannot read the position file"},
  };
  Write("f.prg", "END");
  for (const auto& [folder, message] : cases) {
    // A folder at the sibling path makes the read fail; it is removed again so the next case sees
    // only its own folder.
    fs::create_directory(Path(folder));
    const KvlcRun r = Kvl("'" + Path("f.prg") + "'");
    EXPECT_EQ(r.status, 2) << folder;
    EXPECT_NE(r.err.find(message), std::string::npos) << folder << ": " << r.err;
    fs::remove(Path(folder));
  }
}

TEST_F(Kvlc, UnwritableCompiledFileExitsTwo) {
  Write("w.prg", "END");
  fs::create_directory(Path("w.kvc"));  // a folder where the file should go
  const KvlcRun r = Kvl("'" + Path("w.prg") + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot write the compiled program"), std::string::npos);
}

TEST_F(Kvlc, HelpDescribesTheSeparatorOption) {
  const KvlcRun r = Kvl("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--decimal-separator=C"), std::string::npos);
}

// Read from disk, the largest program compiles exactly as the editor
// compiles it in memory: the same console lines (less the padding) and the
// same compiled-program file, byte for byte.
TEST_F(Kvlc, LargestProgramFromFilesMatchesTheInMemoryCompile) {
  // The benchmark's largest program and position table, written out as the three project files
  // with CRLF lines.
  const kvl::ProgramSources sources = kvlbench::LargestProgram();
  const kvl::PositionTable positions = kvlbench::LargestTable();
  Write("big.prg", kvl::JoinLinesCrLf(sources.program));
  Write("big.prgdef", kvl::JoinLinesCrLf(sources.definitions));
  Write("big.csv", kvl::SavePositionFile(positions));
  const KvlcRun r = Kvl("'" + Path("big.prg") + "'");
  ASSERT_EQ(r.status, 0) << r.err;

  kvl::Compiler compiler;
  const kvl::CompileOutcome expected = compiler.CompileProgram(sources, positions);
  ASSERT_TRUE(expected.ok);
  std::string console;
  // kvlc prints the lines without trailing spaces and tabs, so the in-memory console text is
  // stripped the same way before comparing.
  for (const auto& line : expected.diagnostics.lines) {
    std::string text = line.text;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    console += text + "\n";
  }
  EXPECT_EQ(r.out, console);
  EXPECT_EQ(kvl::ReadFileBytes(Path("big.kvc")), kvl::EncodeCompiledProgram(compiler.Image(), compiler.Positions()));
}
