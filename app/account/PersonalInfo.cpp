#include "app/account/PersonalInfo.h"
