#pragma once
// A state file for qtr316sim whose program bank 0 holds a compiled program.
// Kept apart from the Qt test: Qt's `slots` keyword clashes with the
// compiler's program image.
#include <string>

bool WriteProgramState(const std::string& path, const std::string& program, std::string& error);
