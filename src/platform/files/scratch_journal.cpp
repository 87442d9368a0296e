#include "platform/files/scratch_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <cstdlib>
#include <mutex>

#include "platform/files/same_file.h"

namespace cantivo::platform {
namespace {

constexpr char kJournalPrefix[] = ".scratch-";
// A list longer than this is not one this program wrote; it is left alone.
constexpr qint64 kMaxJournalBytes = 4 << 20;

// The one list of this process: its file, and how many of its names are still in flight.
struct Journal {
  std::mutex lock;
  int fd = -1;
  int inFlight = 0;
  QByteArray path;
};

Journal& journal() {
  static Journal one;
  return one;
}

bool appendLine(int fd, const QByteArray& line) {
  qsizetype done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

QByteArray randomNameLetters() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char raw[6] = {};
  if (::getrandom(raw, sizeof raw, 0) != ssize_t(sizeof raw)) {
    for (unsigned char& c : raw) c = static_cast<unsigned char>(::getpid() ^ reinterpret_cast<quintptr>(&c));
  }
  QByteArray name;
  for (unsigned char c : raw) name += kLetters[c % (sizeof kLetters - 1)];
  return name;
}

namespace {

// The names a list holds: "+name" made, "-name" gone.
QSet<QByteArray> namesInFlight(int fd) {
  QFile file;
  QSet<QByteArray> names;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || file.size() > kMaxJournalBytes) return names;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.size() < 2) continue;
    const QByteArray name = QByteArray::fromPercentEncoding(line.mid(1));
    if (line[0] == '+') names.insert(name);
    if (line[0] == '-') names.remove(name);
  }
  return names;
}

// Only a plain file of a scratch name is removed, never a folder or what a link points to.
bool removeScratch(const QByteArray& path) {
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
  if (!name.startsWith('.')) return false;
  return ::unlink(path.constData()) == 0;
}

}  // namespace

int ScratchJournal::sweep(const QString& folder) {
  const QDir dir(folder);
  int removed = 0;
  const QStringList lists =
      dir.entryList({QLatin1String(kJournalPrefix) + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : lists) {
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && isNamedBy(fd, path)) {
      for (const QByteArray& scratch : namesInFlight(fd)) removed += removeScratch(scratch) ? 1 : 0;
      ::unlink(path.constData());
    }
    ::close(fd);
  }
  return removed;
}

void ScratchJournal::start(const QString& folder) {
  Journal& j = journal();
  const std::lock_guard hold(j.lock);
  if (j.fd >= 0) return;
  sweep(folder);
  QDir().mkpath(folder);
  for (int attempt = 0; attempt < 8; ++attempt) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(QLatin1String(kJournalPrefix))) + randomNameLetters();
    const int fd = ::open(path.constData(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) continue;
    // A sweep of another process may have taken the new file before the lock was on it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !isNamedBy(fd, path)) {
      ::close(fd);
      continue;
    }
    j.fd = fd;
    j.path = path;
    // A process that ends in order takes its list with it; one with writes in flight leaves
    // it for the next start.
    std::atexit([] {
      Journal& ending = journal();
      const std::lock_guard last(ending.lock);
      if (ending.fd >= 0 && ending.inFlight == 0) ::unlink(ending.path.constData());
    });
    return;
  }
}

void ScratchJournal::note(const QByteArray& path) {
  Journal& j = journal();
  const std::lock_guard hold(j.lock);
  if (j.fd < 0) return;
  if (appendLine(j.fd, '+' + path.toPercentEncoding("/") + '\n')) ++j.inFlight;
}

void ScratchJournal::forget(const QByteArray& path) {
  Journal& j = journal();
  const std::lock_guard hold(j.lock);
  if (j.fd < 0 || j.inFlight == 0) return;
  // With nothing left in flight the list starts over, so it never grows past what is open.
  if (--j.inFlight == 0) {
    if (::ftruncate(j.fd, 0) == 0) return;
  }
  appendLine(j.fd, '-' + path.toPercentEncoding("/") + '\n');
}

}  // namespace cantivo::platform
