#pragma once

#include <QString>

#include <stdexcept>

namespace cantivo::render::draw {

// Status values of the drawing layer, numbered as the drawing library of the original format
// numbers them (0 = Ok .. 20 = Property Not Supported).
enum class DrawStatus : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    FileNotFound = 10,
    ValueOverflow = 11,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
};

// Error number that every drawing failure carries (the base of user-defined object errors).
inline constexpr qint32 kDrawErrorNumber = -2147221504;  // 0x80040000

// The name of a status value 0..20; "Unknown" for any other value.
QString drawStatusName(int status);

// A failed drawing operation. `what()` is the description: "<name>: Status = <status>", or a
// plain description for failures that have no status (a font size outside the metric tables).
class DrawError : public std::runtime_error {
public:
    explicit DrawError(int status);
    DrawError(int status, const QString& description);

    int status() const { return status_; }
    qint32 number() const { return kDrawErrorNumber; }
    QString source() const { return QStringLiteral("GDI+"); }
    QString description() const { return QString::fromUtf8(what()); }

private:
    int status_;
};

// Does nothing for status 0; throws DrawError otherwise.
void CheckGdipStatus(int status);

}  // namespace cantivo::render::draw
