/*
 * Logs a pack's seven slots, with an empty slot as a blank line.
 */
#include "core/CostumePack.h"

#include "platform/Log.h"

void CostumePack::ViewCostume() const {
    Log::Info(Tops + "\n" + Bottoms + "\n" + SocksShoes + "\n" + Accessory + "\n" + Bracelet + "\n" + Special + "\n" +
              Onepiece + "\n");
}
