#pragma once

#include <QIdentityProxyModel>
#include <QString>

#include <optional>

class QWidget;

namespace kelza::ui {

// The listing of the toolkit's file dialog in the application's language: sizes ("4,88 Kio")
// and modification times ("17/12/2026 12:50") written with the application's locale (the
// toolkit writes them with the machine's), and a folder's type "Dossier", which the toolkit's
// translations leave in English. Everything else is the file system model's own.
class LocalisedFileListing : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

// Asks for an existing file, starting in `folder`, showing the files `filter` names ("Images
// (*.png *.jpg)"); none when the user cancels. A dialog of the desktop, where the desktop
// gives one, lists its files its own way.
std::optional<QString> openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter);

} // namespace kelza::ui
