#include "tests/support/ambiente.h"
