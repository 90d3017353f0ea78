#include "assembler/ASMToken.h"
