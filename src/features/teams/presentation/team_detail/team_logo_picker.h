#pragma once

#include "platform/providers/provider.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelza {

// Asks the user for an image from the gallery (the file system) and gives the file to
// upload, at most 800 pixels wide; none when nothing was chosen.
using TeamLogoPicker = std::function<std::optional<QString>(QWidget *parent)>;

std::optional<QString> pickTeamLogo(QWidget *parent);

extern const Provider<std::shared_ptr<TeamLogoPicker>> teamLogoPickerProvider;

} // namespace kelza
