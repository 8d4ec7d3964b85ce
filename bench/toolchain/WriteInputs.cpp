// Writes the inputs of count_instructions.sh into one folder: the largest
// program as a project on disk (largest.prg, largest.prgdef, largest.csv, as
// the editor saves them) and like_sized.s, an x86-64 assembler source of the
// same shape for GNU as: 4000 instructions, 128 labels, 128 variables and
// 200 positions of data, written tersely and then padded with one comment
// line to exactly as many bytes as kvlc reads, so neither tool reads more.

#include <cstdio>
#include <string>

#include "LargestProgram.h"
#include "ProjectFiles.h"
#include "TextCodec.h"

namespace {

std::string LikeSizedAssembly(std::size_t bytes) {
  using kvlbench::Named;
  std::string s = "\t.data\n";
  for (int v = 0; v < 128; ++v) s += Named("V", v) + ":\t.long 0\n";
  for (int i = 0; i < 200; ++i)
    s += Named("POS", i) + ":.float " + std::to_string(i) + "," + std::to_string(-i) + ",0,12.5\n";
  s += "\t.text\n\t.globl run\nrun:\n";
  int count = 0;
  auto emit = [&](std::string line) {
    for (std::size_t at = line.find(", "); at != std::string::npos; at = line.find(", ", at)) line.erase(at + 1, 1);
    s += line + "\n";
    ++count;
  };
  for (int v = 0; v < 128; ++v) emit("movl $" + std::to_string(v) + ", " + Named("V", v));
  // One unit per statement group of the program, instruction for
  // instruction, so that both tools read a like amount of text.
  for (int unit = 0; count < 3990; ++unit) {
    const std::string a = Named("V", unit % 128);
    const std::string b = Named("V", (unit * 7) % 128);
    const std::string label = Named("L", std::min(unit / 8, 127));
    if (unit % 8 == 0 && unit / 8 < 128) s += label + ":\n";
    switch (unit % 5) {
      case 0:
        emit("cmpl $1000, " + a);
        emit("jle " + label);
        emit("movl " + b + ", %eax");
        emit("addl $2, %eax");
        emit("movl %eax, " + a);
        break;
      case 1:
        emit("movl inputs, %eax");
        emit("testl $1, %eax");
        emit("jz " + label);
        break;
      case 2:
        emit("movl " + a + ", %eax");
        emit("cmpl $1, %eax");
        emit("leaq " + Named("POS", unit % 200) + ", %rdi");
        emit("cmpl $2, %eax");
        emit("movl " + b + ", %ecx");
        emit("cmovgl %ecx, %eax");
        break;
      case 3:
        emit("movl " + a + ", %edx");
        emit("call modbus_write");
        break;
      default:
        emit("jmp " + label);
        break;
    }
  }
  while (count < 4000) emit("pause");
  if (s.size() + 2 > bytes) return {};  // no room for the padding line
  s += "#" + std::string(bytes - s.size() - 2, 'x') + "\n";
  return s;
}

bool Write(const std::string& path, const std::string& bytes) {
  if (kvl::WriteFileBytes(path, bytes)) return true;
  std::fprintf(stderr, "bench_toolchain_inputs: cannot write %s; check the folder\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_toolchain_inputs FOLDER\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const kvl::ProgramSources sources = kvlbench::LargestProgram();
  const std::string program = kvl::JoinLinesCrLf(sources.program);
  const std::string definitions = kvl::JoinLinesCrLf(sources.definitions);
  const std::string positions = kvl::SavePositionFile(kvlbench::LargestTable());
  const std::string assembly = LikeSizedAssembly(program.size() + definitions.size() + positions.size());
  if (assembly.empty()) {
    std::fprintf(stderr, "bench_toolchain_inputs: the assembler source outgrew kvlc's input; shorten it\n");
    return 1;
  }
  const bool ok = Write(dir + "largest.prg", program) && Write(dir + "largest.prgdef", definitions) &&
                  Write(dir + "largest.csv", positions) && Write(dir + "like_sized.s", assembly);
  return ok ? 0 : 1;
}
