#pragma once
// The largest program the controller holds, as the compiler benchmark, the
// instruction count and the output-stability test all use it: 4000
// instructions, 128 variables, 128 labels and 200 positions, with every kind
// of block and a definition in use.

#include <algorithm>
#include <string>
#include <vector>

#include "Compiler.h"

namespace kvlbench {

// A name and its number. (Written out rather than "L" + std::to_string(n),
// which GCC 12 warns about wrongly with -Wrestrict.)
inline std::string Named(const char* prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

inline kvl::ProgramSources LargestProgram() {
  kvl::ProgramSources s;
  s.definitions = {"// limits", "#LIMIT 1000", "#STEP 2", "#FAST 250"};
  auto& p = s.program;
  int count = 0;
  auto emit = [&](std::string line, int instructions) {
    p.push_back(std::move(line));
    count += instructions;
  };
  for (int v = 0; v < 128; ++v) emit(Named("SET V", v) + " = " + std::to_string(v), 1);
  for (int unit = 0; count < 3990; ++unit) {
    const std::string a = Named("V", unit % 128);
    const std::string b = Named("V", (unit * 7) % 128);
    if (unit % 8 == 0 && unit / 8 < 128) emit(Named("L", unit / 8) + ":", 0);
    switch (unit % 5) {
      case 0:
        emit("IF " + a + " > LIMIT", 1);
        emit("SET " + a + " = " + b + " + STEP", 1);
        emit("ELSE", 1);
        emit("MOVEPTP @POS" + std::to_string(unit % 200), 1);
        emit("ENDIF", 1);
        break;
      case 1:
        emit("WHILE IN1 = 0 // wait for the part", 1);
        emit("DELAY 0.01", 1);
        emit("ENDWHILE", 1);
        break;
      case 2:
        emit("SWITCH " + a, 1);
        emit("CASE 1", 1);
        emit("PABS M1 " + b, 1);
        emit("CASE 2", 1);
        emit("SET OUT3 = max(" + a + ", " + b + ")", 1);
        emit("ENDSWITCH", 1);
        break;
      case 3:
        emit("MODBUSW_W(1, 10, " + a + ")", 1);
        emit("WAITPOS", 1);
        break;
      default:
        emit(Named("JUMP L", std::min(unit / 8, 127)), 1);
        break;
    }
  }
  while (count < 4000) emit("WAITPOS", 1);
  return s;
}

inline kvl::PositionTable LargestTable() {
  std::vector<kvl::PositionRow> rows;
  for (int i = 0; i < 200; ++i)
    rows.push_back({Named("POS", i), {std::to_string(i), std::to_string(-i), "x", "12.5"}});
  return kvl::PositionTable(std::move(rows));
}

}  // namespace kvlbench
