#include "model/DatabaseClass.h"
