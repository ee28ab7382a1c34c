/*
 * Creates the process-wide cache object on first use and never destroys it.
 */
#include "platform/net/URLCache.h"

namespace net {

URLCache& URLCache::sharedURLCache() {
    static URLCache* shared = new URLCache();
    return *shared;
}

}  // namespace net
