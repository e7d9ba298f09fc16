/*
 * Supplies the default picker for logos, a shared wrapper around the function ui::pickImage.
 */
#include "features/teams/presentation/team_detail/team_logo_picker.h"

namespace kelza {

const Provider<std::shared_ptr<ui::ImagePicker>> teamLogoPickerProvider{
    [](Ref &) { return std::make_shared<ui::ImagePicker>(&ui::pickImage); }};

} // namespace kelza
