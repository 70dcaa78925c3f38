#pragma once

#include <vector>

#include "engine/low/Good.h"
