#include "animation/first.h"

#include "animation/second.h"
