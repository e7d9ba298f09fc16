#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <optional>

namespace kelza::ui {

// The ligatures of an icon font, read from its glyph substitution table: the glyph the font
// draws for a whole icon name spelt in its letters ("home", "cloud_off"), found without
// shaping the name.
class IconLigatures
{
public:
    explicit IconLigatures(const QRawFont &font);

    // The glyph replacing all of `name`'s letters; none when no ligature spans the whole name.
    std::optional<quint32> glyphFor(const QString &name) const;

private:
    std::optional<quint32> inSubtable(quint32 subtable, const QList<quint32> &letters) const;

    QRawFont m_font;
    QByteArray m_table;
};

} // namespace kelza::ui
