#pragma once

#include <QString>

#include <functional>

namespace cantivo::render {

// The start's font work for the font thread, once the font database is filled: the notation
// fonts added, and the installed family the application font's name stands for. Qt looks a
// family it does not have up through the whole fallback list fontconfig sorts for it, at every
// new size, so the window's texts are set in the installed family itself.
class StartFonts {
 public:
  // Reads the application font; the application exists.
  explicit StartFonts(QString fontDir);

  // The follow-up for FontLoadAhead::applicationMade; this object outlives the thread.
  std::function<void()> work();
  // On the main thread, after the font thread is done and before the first widget: the
  // application font in the installed family found, the rest of it as it was.
  void useFound() const;

  const QString& applicationStandIn() const { return standIn_; }

 private:
  QString fontDir_;
  QString applicationFamily_;
  QString standIn_;  // written on the font thread
};

}  // namespace cantivo::render
