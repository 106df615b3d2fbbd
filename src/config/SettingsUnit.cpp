#include "config/SettingsUnit.h"
