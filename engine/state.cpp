// state.cpp - the run state is header-only; this unit keeps the engine library non-empty.
#include "state.h"
