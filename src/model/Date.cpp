#include "model/Date.h"
