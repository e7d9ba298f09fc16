#pragma once

#include <QString>

class QCoreApplication;

namespace kelza {

// The toolkit's own texts in French (the buttons of its dialogs, the file dialog, the
// context menu of a text field): installs the translator of "qtbase_fr.qm" from `folder`,
// by default the toolkit's translations folder, on `application`, which owns it. False,
// and nothing installed, when the file is absent or unreadable: the texts stay English.
bool installToolkitTranslations(QCoreApplication &application, const QString &folder = {});

} // namespace kelza
