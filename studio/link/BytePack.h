#pragma once
// The link's name for the little-endian field readers and writers, which
// live with the other controller facts.

#include "controller/BytePack.h"

namespace devlink {

using controller::GetF32;
using controller::GetI16;
using controller::GetI32;
using controller::GetU16;
using controller::GetU32;
using controller::PutF32;
using controller::PutI16;
using controller::PutI32;
using controller::PutU16;
using controller::PutU32;

}  // namespace devlink
