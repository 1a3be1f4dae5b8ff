#include "engine/testing/harness.h"
