/*
 * Loads page pictures from disk with limits on file size and decoded pixels, and keeps the results
 * of earlier reads. readRegularFile gets the bytes, and decodePicture turns them into a QImage,
 * WMF through the platform player and the other formats through QImageReader.
 * PictureCache::picture puts a lookup in its slots and in its failure table in front of both.
 * ImgSpPicInit must run when a document is loaded, since a kept picture is never checked against
 * its file again.
 */
#include "render/records/picture_cache.h"

#include "platform/files/owned_fd.h"
#include "platform/wmf/wmf_player.h"
#include "platform/pictures/decode_budget.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cerrno>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cantivo::render::records {
namespace {

// QImageReader's own guard against huge allocations, in megabytes.
constexpr int kAllocationLimitMb = 4 * kMaxPicturePixels / (1024 * 1024) + 1;

// The bytes mean something only when problem is None.
struct FileBytes {
    QByteArray bytes;
    PictureProblem problem = PictureProblem::None;
};

// Opens without blocking (a FIFO would wait for a writer) and checks the opened file itself, so
// nothing can swap the file between the check and the read.
FileBytes readRegularFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    platform::OwnedFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return {{}, errno == ENOENT || errno == ENOTDIR ? PictureProblem::Missing : PictureProblem::Unreadable};
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return {{}, PictureProblem::Unreadable};
    if (!S_ISREG(info.st_mode))
        return {{}, PictureProblem::NotRegular};
    // Checked before allocating, so a 100 MB file is refused against the 64 MB limit without
    // reading any of it.
    if (info.st_size > kMaxPictureFileBytes)
        return {{}, PictureProblem::TooLarge};

    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(info.st_size));
    qsizetype done = 0;
    // The size from fstat bounds the read. A file that grows meanwhile is cut at that size, and
    // one that shrinks stops at end of file, after which truncate drops the unread tail.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return {{}, PictureProblem::Unreadable};
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return {bytes, PictureProblem::None};
}

}  // namespace

LoadedPicture decodePicture(const QByteArray& bytes)
{
    // WMF bytes skip QImageReader and its limits; a null render counts as Unreadable.
    if (platform::wmf::looksLikeWmf(bytes)) {
        QImage image = platform::wmf::renderWmf(bytes);
        if (image.isNull())
            return {{}, PictureProblem::Unreadable};
        return {image, PictureProblem::None};
    }

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The limit is 4 bytes per pixel of kMaxPicturePixels: 160,000,000 / 1,048,576 truncates to
    // 152, plus 1 gives 153 MB.
    reader.setAllocationLimit(kAllocationLimitMb);
    const QByteArray format = reader.format();
    if (format != "bmp" && format != "gif" && format != "jpeg" && format != "png")
        return {{}, PictureProblem::Unreadable};
    const QSize size = reader.size();
    // The header size is checked before decoding. An invalid size skips this test and leaves the
    // guard to the decode budget and the allocation limit.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {{}, PictureProblem::TooLarge};
    if (!platform::pictures::withinDecodeBudget(reader))
        return {{}, PictureProblem::TooLarge};
    QImage image = reader.read();
    if (image.isNull())
        return {{}, PictureProblem::Unreadable};
    return {image, PictureProblem::None};
}

LoadedPicture loadPictureFile(const QString& path)
{
    const FileBytes file = readRegularFile(path);
    if (file.problem != PictureProblem::None)
        return {{}, file.problem};
    return decodePicture(file.bytes);
}

void PictureCache::ImgSpPicInit()
{
    // reads_ is not reset, so fileReads keeps counting across documents.
    for (Slot& slot : slots_)
        slot = Slot{};
    next_ = 0;
    keptBytes_ = 0;
    failures_.clear();
}

namespace {

// Modification time in nanoseconds and size of a file; nothing when it cannot be told.
std::optional<std::pair<qint64, qint64>> fileStamp(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<qint64, qint64>{qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                                     qint64(info.st_size)};
}

}  // namespace

LoadedPicture PictureCache::picture(const QString& path)
{
    // Only filled slots are searched, by exact path string, and a hit is returned without looking
    // at the file again.
    for (int i = 0; i < next_; ++i) {
        if (slots_[static_cast<std::size_t>(i)].path == path)
            return {slots_[static_cast<std::size_t>(i)].image, PictureProblem::None};
    }
    const auto stamp = fileStamp(path);
    if (stamp) {
        const auto failed = failures_.constFind(path);
        // A remembered failure is reused only while both the nanosecond modification time and the
        // size still match, so rewriting the file leads to a fresh read.
        if (failed != failures_.constEnd() && failed->modified == stamp->first && failed->size == stamp->second)
            return {{}, failed->problem};
    }
    ++reads_;
    LoadedPicture loaded = loadPictureFile(path);
    // Missing files, and failures whose file could not be stat'ed, are not remembered, so they are
    // tried again at every call.
    if (loaded.problem != PictureProblem::None && loaded.problem != PictureProblem::Missing && stamp) {
        // At 256 entries the whole table is dropped rather than a single entry.
        if (failures_.size() >= kMaxFailures)
            failures_.clear();
        failures_.insert(path, Failure{stamp->first, stamp->second, loaded.problem});
        return loaded;
    }
    // Reached on success, on Missing, or on a failure without a stamp; any stale failure entry for
    // the path is removed.
    failures_.remove(path);
    const qint64 bytes = loaded.image.sizeInBytes();
    // Written as a subtraction so the sum cannot overflow. With 200 MB kept, a 60 MB image is not
    // kept, yet a later 50 MB one still can be while slots remain.
    if (loaded.problem == PictureProblem::None && next_ < kSlots && bytes <= kMaxKeptPictureBytes - keptBytes_) {
        slots_[static_cast<std::size_t>(next_)] = Slot{path, loaded.image};
        ++next_;
        keptBytes_ += bytes;
    }
    return loaded;
}

}  // namespace cantivo::render::records
