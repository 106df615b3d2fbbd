#include "model/DisplayLines.h"
