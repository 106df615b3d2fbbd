#include "model/AftellenClass.h"
