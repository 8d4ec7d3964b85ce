/*
 * Compiles program text and saves a qtr316sim state file holding factory memory, with program bank
 * 0 replaced by the compiled image, its record count and its CRC.
 */
#include "ProgramStateFile.h"

#include <algorithm>

#include "Compiler.h"
#include "Memory.h"
#include "StateFile.h"
#include "TextCodec.h"

bool WriteProgramState(const std::string& path, const std::string& program, std::string& error) {
  kvl::Compiler compiler;
  // On a compile error no file is written; only the error text is set.
  if (!compiler.CompileProgram({kvl::SplitLines(program), {}}, kvl::PositionTable(), {false, ""}).ok) {
    error = "the program does not compile";
    return false;
  }
  qtrsim::NonVolatileMemory memory = qtrsim::FactoryMemory();
  qtrsim::Bank& bank = memory.programs[0];
  const kvl::ProgramImage& image = compiler.Image();
  bank.count = image.count;
  bank.checksum = image.ComputeCrc();
  // Slot i is copied to byte offset i*16 of the bank, so slot 2 starts at byte 32.
  for (int i = 0; i < image.count; ++i)
    std::copy(image.slots[i].begin(), image.slots[i].end(), bank.records.begin() + i * 16);
  return qtrsim::SaveStateFile(path, memory, error);
}
