#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <array>

namespace cantivo::render::records {

enum class PictureProblem {
    None,
    Missing,     // no such file
    NotRegular,  // a folder, a device, a FIFO or a socket
    TooLarge,    // more bytes or pixels than a page picture may take
    Unreadable,  // not a picture of a known format, or damaged
};

struct LoadedPicture {
    QImage image;  // null unless problem is None
    PictureProblem problem = PictureProblem::None;
};

// Limits on one picture file: bytes read and pixels decoded.
inline constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;
inline constexpr qint64 kMaxPicturePixels = 40LL * 1000 * 1000;

// Reads a BMP, GIF, JPEG, PNG or WMF picture from a regular file within the limits above. Never
// blocks on a FIFO or device and never throws.
LoadedPicture loadPictureFile(const QString& path);
// The same for bytes already in memory.
LoadedPicture decodePicture(const QByteArray& bytes);

// What the kept pictures of a cache may take together, decoded.
inline constexpr qint64 kMaxKeptPictureBytes = 256LL * 1024 * 1024;

// The pictures read since the document was loaded, by full path. Only the first twelve distinct
// pictures are kept, and only while they fit kMaxKeptPictureBytes together; later ones are read
// from their files at every redraw. A file that could not
// be read is remembered with its time stamp and size, so a damaged file is read once and not at
// every redraw, while a file that appears or changes later is read again.
class PictureCache {
public:
    static constexpr int kSlots = 12;

    // `ImgSpPicInit`: forgets every picture (a document was loaded).
    void ImgSpPicInit();
    // The picture of `path`, from a slot or freshly read (and then kept while a slot is free).
    LoadedPicture picture(const QString& path);
    int filledSlots() const { return next_; }
    qint64 keptBytes() const { return keptBytes_; }
    // Reads from files so far (for tests).
    int fileReads() const { return reads_; }

private:
    struct Slot {
        QString path;
        QImage image;
    };
    struct Failure {
        qint64 modified = 0;
        qint64 size = 0;
        PictureProblem problem = PictureProblem::None;
    };
    static constexpr int kMaxFailures = 256;
    std::array<Slot, kSlots> slots_;
    int next_ = 0;
    qint64 keptBytes_ = 0;
    int reads_ = 0;
    QHash<QString, Failure> failures_;
};

}  // namespace cantivo::render::records
