// The template holder stores itself when created, before any loot can ask for it.
#include "state/template_holder.h"

namespace hb {

void TemplateHolder::created() { Instance = this; }

}  // namespace hb
