// Chooses which of a house's valuables are present: the children of itemsParent are switched
// off and a few of them, picked by their distance from this object, switched on again. It runs
// when the scene starts and again each time the player takes a valuable.
// May touch: the children of itemsParent (activation only).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class checkItemDistance : public Component {
 public:
  // The selection of the house created last; reads null once the house unloads.
  static inline Ref<checkItemDistance> Instance;

  Ref<Object> itemsParent;
  std::vector<Ref<Object>> entries;  // the children of itemsParent, in child order, from start
  int checkDistance = 20;            // whole units
  int ActiveItem = 0;                // activations made by the current selection
  int nearObj = 0;                   // index of the entry activated last
  int totalItems = 3;                // activations a selection makes before it ends
  int lowestDistance = 100;          // kept for the scenes that set it; the selection ignores it
  std::vector<Ref<Object>> entries_unused;  // the second array the scenes may fill; unused

  void created() override;
  void start() override;

  void enableItems();

 private:
  // What one pass over the entries does: the entries it switches on, in order, the ones it
  // accepts as nearer than all before (switched on or not), and the nearObj and ActiveItem it
  // leaves; every pass ends on the threshold of 100.
  struct PassPlan {
    std::vector<int> activate;
    std::vector<int> accepted;
    int near_obj = 0;
    int active_item = 0;
  };
  PassPlan plan_pass() const;
  void deactivate_entries();
  bool any_untaken_present() const;
};

}  // namespace hb
