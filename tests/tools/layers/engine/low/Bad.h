#pragma once

#include "engine/low/Good.h"
#include "engine/high/High.h"
