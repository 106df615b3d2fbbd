#include "model/TovanLijstClass.h"
