#pragma once

#include "platform/providers/error_message.h"

#include <QString>

namespace kelza::test {

// An error whose text is meant for the user, as a Failure's is, for the tests of the
// layers that know no Failure: errorMessageOf shows its message.
struct ShownError
{
    QString message;
};

inline const bool shownErrorRegistered = registerErrorMessage<ShownError>(&ShownError::message);

} // namespace kelza::test
