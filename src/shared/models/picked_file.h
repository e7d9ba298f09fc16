#pragma once

#include <QString>

namespace kelza {

// A file the user picked, as a repository uploads it: where it lies on the local disk and the
// name the upload announces (the picked file's own name).
struct PickedFile
{
    QString path;
    QString fileName;

    bool operator==(const PickedFile &) const = default;
};

} // namespace kelza
