#include "model/DatumClass.h"
