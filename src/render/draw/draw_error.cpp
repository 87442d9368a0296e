/*
 * Maps drawing-layer status numbers to names and turns any non-zero status into a thrown
 * DrawError, whose message is the name, then ": Status = ", then the number.
 */
#include "render/draw/draw_error.h"

#include <array>

namespace cantivo::render::draw {

namespace {

// Indexed by status value, so the order of the entries must follow the numbering 0..20 that
// DrawStatus uses.
constexpr std::array<const char*, 21> kStatusNames = {
    "Ok",
    "Generic Error",
    "Invalid Parameter",
    "Out Of Memory",
    "Object Busy",
    "Insufficient Buffer",
    "Not Implemented",
    "Win32 Error",
    "Wrong State",
    "Aborted",
    "File Not Found",
    "Value Overflow",
    "Access Denied",
    "Unknown Image Format",
    "Font Family Not Found",
    "Font Style Not Found",
    "Not TrueType Font",
    "Unsupported GDI+ Version",
    "GDI+ Not Initialized",
    "Property Not Found",
    "Property Not Supported",
};

QString statusDescription(int status)
{
    return drawStatusName(status) + QStringLiteral(": Status = ") + QString::number(status);
}

}  // namespace

QString drawStatusName(int status)
{
    // A negative status, or 21 and above, gives "Unknown"; status 25, for example, yields the
    // description "Unknown: Status = 25".
    if (status < 0 || status >= int(kStatusNames.size()))
        return QStringLiteral("Unknown");
    return QString::fromLatin1(kStatusNames[status]);
}

DrawError::DrawError(int status)
    : DrawError(status, statusDescription(status))
{
}

DrawError::DrawError(int status, const QString& description)
    : std::runtime_error(description.toStdString()), status_(status)
{
}

void CheckGdipStatus(int status)
{
    if (status != 0)
        throw DrawError(status);
}

}  // namespace cantivo::render::draw
