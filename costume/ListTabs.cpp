/*
 * Builds a row of tabs, each with its own row of number chips, and hands back a function that
 * repaints them for a given list type. A press only reports to the caller through onTab or onList;
 * no colour or row changes until the caller invokes the returned function. That function and the
 * strip it paints live as long as some copy of it is held.
 */
#include "costume/ListTabs.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/TranslateText.h"
#include "presentation/UiKit.h"

#include <memory>

using namespace UiKit;

namespace {

constexpr Color kTabOff = Color::Hex(0xFFF1F5);
constexpr Color kTabOn = Color::Hex(0xF59AB5);
constexpr Color kChipOff = Color::Hex(0xFFFBF4);
constexpr Color kChipOn = Color::Hex(0x8FD3B8);

// Places obj with its centre at (x, y) pixels from the parent's top-left corner.
using UiKit::CentreAt;

// The tab faces and number chips, highlighted by the list open now.
struct TabStrip {
    std::vector<ListTab> tabs;
    std::vector<Ref<Image>> tabFaces;
    std::vector<Ref<GameObject>> chipRows;
    std::vector<std::vector<Ref<Image>>> chipFaces;

    void Show(int type) const {
        // A type found in no tab gives -1, which matches no index, so every tab turns off and
        // every chip row hides. With tabs {A} and {B, C}, showing C lights the second tab, opens
        // its row and lights chip 2.
        const int open = ListTabs::TabOf(tabs, type);
        for (size_t i = 0; i < tabs.size(); ++i) {
            if (Image* face = tabFaces[i].Get()) face->color = static_cast<int>(i) == open ? kTabOn : kTabOff;
            if (GameObject* row = chipRows[i].Get()) row->SetActive(static_cast<int>(i) == open);
            for (size_t j = 0; j < chipFaces[i].size(); ++j)
                if (Image* face = chipFaces[i][j].Get())
                    face->color = static_cast<int>(tabs[i].lists[j]) == type ? kChipOn : kChipOff;
        }
    }
};

}  // namespace

// If two tabs hold the same list, the first one wins.
int ListTabs::TabOf(const std::vector<ListTab>& tabs, int type) {
    for (size_t i = 0; i < tabs.size(); ++i)
        for (CostumeDataType list : tabs[i].lists)
            if (static_cast<int>(list) == type) return static_cast<int>(i);
    return -1;
}

std::function<void(int type)> ListTabs::Build(Transform* parent, const std::vector<ListTab>& tabs, const Layout& layout,
                                              std::function<void(size_t tab)> onTab,
                                              std::function<void(int list)> onList) {
    auto strip = std::make_shared<TabStrip>();
    strip->tabs = tabs;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const ListTab& tab = tabs[i];
        ButtonParts b = MakeButton(parent, tab.name, Tr(tab.labelId), layout.tabSize, kTabOff, PanelEdge);
        CentreAt(b.obj, layout.tabCentre(i), layout.tabSize);
        b.label.fontSize = 32;
        b.label.minFontSize = layout.tabMinFontSize;
        b.label.wrap = false;
        b.label.color = Brown;
        b.label.gameObject().AddComponent<TranslateText>()._targetID = tab.labelId;
        strip->tabFaces.push_back(MakeRef(&b.face));
        b.button.onClick.AddListener([onTab, i] { onTab(i); });

        // Number chips for a tab with several lists.
        auto& row = Ui(tab.name + "Lists", parent);
        layout.placeRow(row, tab.lists.size());
        strip->chipRows.push_back(row.AsRef());
        // Added even when no chips follow, so that index i means the same tab in tabs, tabFaces,
        // chipRows and chipFaces.
        strip->chipFaces.emplace_back();
        if (tab.lists.size() > 1) {
            for (size_t j = 0; j < tab.lists.size(); ++j) {
                // Copied out by value because the click handler outlives this call and the
                // caller's tabs reference.
                const int list = static_cast<int>(tab.lists[j]);
                ButtonParts chip = MakeButton(&row.transform(), std::string(CostumeDataTypeName(tab.lists[j])),
                                              std::to_string(j + 1), layout.chipSize, kChipOff, PanelEdge);
                CentreAt(chip.obj, layout.chipCentre(j), layout.chipSize);
                chip.label.color = Brown;
                chip.label.fontSize = 36;
                strip->chipFaces.back().push_back(MakeRef(&chip.face));
                chip.button.onClick.AddListener([onList, list] { onList(list); });
            }
        }
        // Rows start hidden, so no chips are visible before the first call of the returned
        // function.
        row.SetActive(false);
    }
    return [strip](int type) { strip->Show(type); };
}
