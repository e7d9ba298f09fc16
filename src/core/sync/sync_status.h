#pragma once

#include <QMetaType>

namespace kelza {

// The state of the sync service, as the shell's banner shows it.
enum class SyncStatus { idle, syncing, offline, error };

} // namespace kelza

Q_DECLARE_METATYPE(kelza::SyncStatus)
