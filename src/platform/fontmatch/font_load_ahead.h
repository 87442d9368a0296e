#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace cantivo::platform::fontmatch {

// Loads the installed fonts' records ahead of their first use, on a thread of its own, while the
// start does other work: fontconfig's configuration and caches from construction on (no Qt is
// needed for them), then Qt's font database once the application exists. A font look-up on any
// other thread meanwhile waits for the font database, as it always does.
class FontLoadAhead {
public:
    FontLoadAhead();
    ~FontLoadAhead();
    FontLoadAhead(const FontLoadAhead&) = delete;
    FontLoadAhead& operator=(const FontLoadAhead&) = delete;

    // The application exists: the thread goes on to fill Qt's font database, then runs `then`
    // (font work of the caller's that the database's own lock makes safe on any thread).
    void applicationMade(std::function<void()> then = {});
    // Returns once the thread is done; without applicationMade() it does not fill the font
    // database. Comes before the application is destroyed.
    void wait();

private:
    enum class Next { kPending, kFill, kStop };
    void tell(Next next);

    std::mutex mutex_;
    std::condition_variable told_;
    Next next_ = Next::kPending;
    std::function<void()> then_;
    std::thread thread_;
};

}  // namespace cantivo::platform::fontmatch
