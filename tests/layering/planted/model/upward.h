// Planted: a model header reaching up into the session.
#pragma once
#include "session/session.h"
