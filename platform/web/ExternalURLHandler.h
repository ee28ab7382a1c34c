#pragma once

#include <functional>
#include <string>

namespace web {

// Where the web view sends addresses it does not load itself ("tel:",
// "telprompt:", "mailto:", other applications' schemes): the system's URL
// opener. By default that is ui::Application::openURL (which records the
// address); the SDK stand-ins may connect their own recorder here. Main
// thread.
class ExternalURLHandler {
public:
    using Handler = std::function<void(const std::string& url)>;

    // An empty handler puts the default back.
    static void set(Handler handler);
    static void open(const std::string& url);
};

}  // namespace web
