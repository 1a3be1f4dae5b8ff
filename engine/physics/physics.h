#pragma once
// The physics module in one include: worlds, bodies, events and joints.

#include "engine/physics/body.h"
#include "engine/physics/joints.h"
#include "engine/physics/physicsTypes.h"
#include "engine/physics/world.h"
