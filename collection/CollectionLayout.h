#pragma once
// Builds the collection screen (scene "Collection"): the owned share of the
// list shown, the list tabs by outfit slot (with number chips for a slot that
// has several lists), the scrolling grid of every item of the list, the view
// and sell windows, and the back control ("ReturnButton") that leads home.
#include "core/CostumeDataType.h"
#include "costume/ListTabs.h"

#include <string>
#include <vector>

void CollectionLayout();

namespace CollectionScreen {

// One tab: its object name, its label, and the lists it opens, in the order
// of its number chips (the first one opens with the tab).
using ::ListTab;
// The tabs in reading order; together they hold each of the sixteen lists once.
const std::vector<ListTab>& Tabs();
// The tab that holds list type, or -1.
int TabOf(int type);

}  // namespace CollectionScreen
