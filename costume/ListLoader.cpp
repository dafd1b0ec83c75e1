/*
 * Takes a list type and discards it, changing no state.
 */
#include "costume/ListLoader.h"

void ListLoader::PartsSwitcher(int _type) { (void)_type; }
