// The blind boxes', the wardrobe's and the menus' scene fields, with the checks that refuse bad values.
#pragma once

namespace Lumo {

void RegisterMetaComponents();

}  // namespace Lumo
