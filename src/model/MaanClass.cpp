#include "model/MaanClass.h"
