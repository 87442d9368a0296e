/*
 * Resolves a requested family to one the Qt font database lists, trying in turn the name itself,
 * its Qt substitutes, fontconfig's match and the default family. Every answer passes through
 * installedAs, so it comes back spelled as the database spells it.
 */
#include "platform/fontmatch/family_resolution.h"

#include "platform/fontmatch/font_fallback.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace cantivo::platform::fontmatch {

namespace {

// The installed family of that name as the font database spells it; empty when there is none.
QString installedAs(const QStringList& installed, const QString& family)
{
    if (family.isEmpty())
        return {};
    // A linear scan that ignores case; the first database entry equal to the name wins.
    for (const QString& f : installed) {
        if (f.compare(family, Qt::CaseInsensitive) == 0)
            return f;
    }
    return {};
}

}  // namespace

QString resolvedFamily(const QString& family, bool bold, bool italic)
{
    const QStringList installed = QFontDatabase::families();
    if (QString found = installedAs(installed, family); !found.isEmpty())
        return found;
    if (!family.isEmpty()) {
        for (const QString& substitute : QFont::substitutes(family)) {
            if (QString found = installedAs(installed, substitute); !found.isEmpty())
                return found;
        }
        // fontconfig may answer with a family Qt does not list; installedAs then gives empty, and
        // the default family is tried.
        if (QString found = installedAs(installed, matchedFamily(family, bold, italic)); !found.isEmpty())
            return found;
    }
    return installedAs(installed, QString::fromLatin1(kDefaultTextFamily));
}

QString installedStandIn(const QString& family)
{
    if (family.isEmpty() || hasFacesOf(family))
        return {};
    return installedAs(QFontDatabase::families(), matchedFamily(family, false, false));
}

}  // namespace cantivo::platform::fontmatch
