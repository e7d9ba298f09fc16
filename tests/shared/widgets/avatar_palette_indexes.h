/*
 * Builds one line of text from the palette indexes of a fixed list of names. The avatar test and
 * its child program both call it, so they hash the same names in the same order and their results
 * can be compared as plain strings.
 */
#pragma once

#include "shared/widgets/app_avatar.h"

#include <QStringList>

namespace kelza::test {

// The palette entries of a few names, as "3,0,5,...": two processes must give the same.
inline QString avatarPaletteIndexes()
{
    const QStringList names{QStringLiteral("Jean Dupont"),
                            QStringLiteral("Éloïse Martin"),
                            QStringLiteral("FC Lomé"),
                            QStringLiteral("a"),
                            QStringLiteral("b"),
                            QStringLiteral("Kofi Annan"),
                            QStringLiteral("Les Éperviers"),
                            QStringLiteral("Marie"),
                            QStringLiteral("Paul"),
                            QStringLiteral("ASKO Kara"),
                            QStringLiteral("Dynamic Togolais"),
                            QStringLiteral("x y z")};
    QStringList indexes;
    for (const QString &name : names)
        indexes.append(QString::number(avatarPaletteIndex(name)));
    // Digits and commas only, so the text survives the child's standard output whatever its
    // encoding.
    return indexes.join(QLatin1Char(','));
}

} // namespace kelza::test
