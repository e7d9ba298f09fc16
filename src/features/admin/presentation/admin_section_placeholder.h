#pragma once

#include "features/admin/presentation/widgets/admin_scaffold.h"

namespace kelza {

// The page of an administration section still to come: the frame with its tab, and
// "Bientôt disponible".
class AdminSectionPlaceholder : public AdminScaffold
{
    Q_OBJECT

public:
    AdminSectionPlaceholder(ProviderContainer &container, AdminSection section, QWidget *parent = nullptr);
};

} // namespace kelza
