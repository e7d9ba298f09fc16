#pragma once

#include "shared/widgets/status_badge.h"

#include <QtGlobal>

namespace kelza {

// The badge of a match status: "À venir" blue, "EN DIRECT" solid red with a dot, "Annulé"
// grey, "Terminé" green; a status outside 0..3 reads "À venir".
class MatchStatusBadge : public StatusBadge
{
    Q_OBJECT

public:
    explicit MatchStatusBadge(qint64 statut, QWidget *parent = nullptr);
};

} // namespace kelza
