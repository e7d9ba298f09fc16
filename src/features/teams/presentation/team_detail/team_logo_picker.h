#pragma once

#include "platform/providers/provider.h"
#include "shared/widgets/image_picker.h"

#include <memory>

namespace kelza {

// How the team page's logo button lets the user choose a picture (tests give their own).
extern const Provider<std::shared_ptr<ui::ImagePicker>> teamLogoPickerProvider;

} // namespace kelza
