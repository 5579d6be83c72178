#pragma once
// A file's name, or a text that came from a file, shown as it is written:
// Qt reads a text that looks like markup as rich text in tooltips and an
// ampersand as a shortcut's mark in menus and buttons.

#include <QString>

namespace senki {

// `text` for a menu entry or a button, every ampersand shown.
inline QString literalMenuText(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// `text` for a tooltip, markup shown as its characters.
inline QString literalToolTip(const QString& text)
{
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace senki
