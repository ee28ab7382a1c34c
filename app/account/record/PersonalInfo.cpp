#include "app/account/record/PersonalInfo.h"
