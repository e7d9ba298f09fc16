#pragma once

#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace kelza::ui {

// An image chosen by the user, decoded and re-encoded into a local file of its own,
// ready to be uploaded.
struct PickedImage
{
    QString filePath;
    QSize size;
};

// The widest image kept: wider images are scaled down to it, keeping their aspect.
inline constexpr int kPickedImageMaxWidth = 800;

// Decodes `sourcePath` as an image (told by its content, not its name), scales it down to
// at most kPickedImageMaxWidth pixels wide and writes it into a new temporary file (PNG
// when it has transparency, JPEG otherwise). A file that is no readable image is refused:
// nullopt, with a French message in `error` when given.
std::optional<PickedImage> prepareImage(const QString &sourcePath, QString *error = nullptr);

// Opens a file dialog on the pictures folder, then prepares the chosen file. Nullopt when
// the user cancels, or when the file is refused (the refusal is shown in a snack bar).
std::optional<PickedImage> pickImage(QWidget *parent);

} // namespace kelza::ui
