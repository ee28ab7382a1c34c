#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A picture or video that a parsed news detail shows inside its text.
class QVModuleMedia {
public:
    virtual ~QVModuleMedia() = default;
    // The class name the detail column files the media under.
    virtual std::string className() const = 0;

    std::string ref;     // the body paragraph that stands for the media
    std::string imgurl;  // the picture (a video's poster)
    std::int64_t width = 0;   // points the media takes in the text
    std::int64_t height = 0;
    // Index of its placeholder character, set by the parser; −1 while the
    // body holds no placeholder for it, so it is not shown.
    std::int64_t location = -1;
};

class QVModuleNewsImages : public QVModuleMedia {
public:
    static constexpr const char* kClassName = "QVModuleNewsImages";
    std::string className() const override { return kClassName; }
};

class QVModuleNewsVideo : public QVModuleMedia {
public:
    static constexpr const char* kClassName = "QVModuleNewsVideo";
    std::string className() const override { return kClassName; }

    std::string playurl_ios;
};
