#pragma once

#include "features/fields/data/fields_repository.h"
#include "features/fields/data/models/field.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace kelza {

class ProviderContainer;

// A field saved by saveField().
struct SavedField
{
    Field field;
    // Why the photo was not sent, the field being saved all the same; null when it was sent
    // or there was none to send.
    std::exception_ptr photoFailure;
};

// What a form shows when the server refuses the field (its message is not shown).
inline const QString genericSaveFailure = QStringLiteral("Une erreur est survenue.");

// Creates a field (no id) or updates one, through the local-first writes (queued when the
// server cannot be reached), then sends the photo from `photoFile` when one is given and the
// saved field has a server id: a field created offline (a negative id) drops its photo. A
// failing photo does not throw, since the field is saved: it comes back in photoFailure, and
// the caller saves again under the saved id, never creating the field twice. A refusal of the
// save by the server throws the Failure genericSaveFailure with the server's field errors. The
// cached list
// and, after an update, the field's detail are read again.
QCoro::Task<SavedField> saveField(ProviderContainer *container, std::optional<qint64> id, FieldValues values,
                                  std::optional<QString> photoFile);

} // namespace kelza
