#pragma once

#include <QString>

#include <functional>

namespace cantivo::render {

// The start's font work for the font thread, once the font database is filled: the notation
// fonts added, and the installed family the application font's name stands for. Qt finds no
// face under a generic name such as "Sans Serif" and takes the fallback list fontconfig sorts
// for it, matching every entry against every family at the first use; set in the installed
// family fontconfig draws the name in, the window's texts look the same without that.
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
