#include "features/teams/presentation/team_detail/team_logo_picker.h"

#include "shared/widgets/image_picker.h"

namespace kelza {

std::optional<QString> pickTeamLogo(QWidget *parent)
{
    const std::optional<ui::PickedImage> picked = ui::pickImage(parent);
    if (!picked)
        return std::nullopt;
    return picked->filePath;
}

const Provider<std::shared_ptr<TeamLogoPicker>> teamLogoPickerProvider{
    [](Ref &) { return std::make_shared<TeamLogoPicker>(&pickTeamLogo); }};

} // namespace kelza
