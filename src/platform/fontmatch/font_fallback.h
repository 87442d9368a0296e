#pragma once

#include <QString>
#include <QStringList>

namespace cantivo::platform::fontmatch {

// A text's font and the language its characters are written in, for finding a face that holds
// a character the font lacks.
struct FallbackRequest {
    QString family;
    bool bold = false;
    bool italic = false;
    QString lang;           // an RFC 3066 tag such as "zh-cn", "ja" or "ko"; empty: the system's own
    QStringList preferred;  // families placed right after `family`, ahead of the system's fallbacks
};

// The families of the installed faces that hold `character`, best first, in the order fontconfig
// sorts the faces for the request; each family once. Empty when no installed face holds it.
QStringList familiesCovering(const FallbackRequest& request, char32_t character);

// The family of the face fontconfig gives for a family name by its substitution rules (for
// example a metric-compatible face for a family of another system, else its default face), in
// the weight and slant asked for. Empty when fontconfig gives no face.
QString matchedFamily(const QString& family, bool bold, bool italic);

// True when an installed face, the system's or the application's, is of that family (fontconfig's
// comparison: without case and blanks); false for a name only its rules resolve.
bool hasFacesOf(const QString& family);

}  // namespace cantivo::platform::fontmatch
