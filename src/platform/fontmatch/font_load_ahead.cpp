#include "platform/fontmatch/font_load_ahead.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace cantivo::platform::fontmatch {

FontLoadAhead::FontLoadAhead()
    : thread_([this] {
          // A failure here is met again, and reported, where the fonts are first used.
          FcInit();
          std::unique_lock lock(mutex_);
          told_.wait(lock, [this] { return next_ != Next::kPending; });
          const bool fill = next_ == Next::kFill;
          const std::function<void()> then = std::move(then_);
          lock.unlock();
          if (!fill)
              return;
          QFontDatabase::families();
          if (then)
              then();
      })
{
}

FontLoadAhead::~FontLoadAhead()
{
    wait();
}

void FontLoadAhead::applicationMade(std::function<void()> then)
{
    {
        const std::lock_guard lock(mutex_);
        if (next_ != Next::kPending)
            return;
        then_ = std::move(then);
    }
    tell(Next::kFill);
}

void FontLoadAhead::wait()
{
    tell(Next::kStop);
    if (thread_.joinable())
        thread_.join();
}

void FontLoadAhead::tell(Next next)
{
    {
        const std::lock_guard lock(mutex_);
        if (next_ != Next::kPending)
            return;
        next_ = next;
    }
    told_.notify_one();
}

}  // namespace cantivo::platform::fontmatch
