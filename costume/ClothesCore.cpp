#include "costume/ClothesCore.h"
