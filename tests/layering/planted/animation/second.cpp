#include "animation/second.h"
#include "first.h"
