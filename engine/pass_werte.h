#pragma once
// The values that the steps of a drawing pass share and how a step tells the pass to go on
// are those of the pass frame.
#include "engine/durchgang.h"
