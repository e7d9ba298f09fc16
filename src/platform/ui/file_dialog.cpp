#include "platform/ui/file_dialog.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace kelza::ui {

namespace {

// The columns of the file system model.
constexpr int kListingSizeColumn = 1;
constexpr int kListingTypeColumn = 2;
constexpr int kListingModifiedColumn = 3;

} // namespace

QVariant LocalisedFileListing::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale locale;
    switch (index.column()) {
    case kListingSizeColumn:
        return files->isDir(source) ? QString() : locale.formattedDataSize(files->size(source));
    case kListingTypeColumn:
        return files->isDir(source) ? QStringLiteral("Dossier") : QIdentityProxyModel::data(index, role);
    case kListingModifiedColumn:
        return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

std::optional<QString> openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Used by the toolkit's own dialog only.
    dialog.setProxyModel(new LocalisedFileListing(&dialog));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace kelza::ui
