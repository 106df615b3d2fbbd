#include "config/TaalUnit.h"
