#pragma once
// The link's names for the retentive memory's operation codes.

#include "controller/Memory.h"

namespace devlink {

using controller::MEM_READ;
using controller::MEM_RESET;
using controller::MEM_SAVE;

}  // namespace devlink
