#include "platform/fontmatch/font_load_ahead.h"

#include <QFontDatabase>
#include <QStringList>

#include "platform/fontmatch/fontconfig_handles.h"

namespace cantivo::platform::fontmatch {
namespace {

// Lists every installed face with what Qt's font database later asks of each, once: the records
// of fontconfig's caches are then read in, and Qt's own listing finds them in memory, however
// many faces the desktop has.
void readFaceRecords()
{
    const OwnedPattern all(FcPatternCreate());
    const OwnedObjectSet objects(FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_FILE,
                                                  FC_INDEX, FC_LANG, FC_CHARSET, FC_FOUNDRY, FC_SCALABLE,
                                                  FC_PIXEL_SIZE, FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY,
                                                  FC_FONTFORMAT, FC_COLOR, static_cast<char*>(nullptr)));
    if (all && objects) {
        // Listed for the records it reads in; the list itself is not kept.
        const OwnedFontSet faces(FcFontList(nullptr, all.get(), objects.get()));
    }
}

}  // namespace

FontLoadAhead::FontLoadAhead()
    : thread_([this] {
          // A failure here is met again, and reported, where the fonts are first used.
          FcInit();
          readFaceRecords();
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
